#pragma once

#include <QString>
#include <QStringList>

namespace core {
class TProperties;
}

namespace errors {

// What the error report tells: the installation, the customer and the error window's fields.
struct ErrorReportFields {
    QString company;      // the installation's title (PRG_BASLIK)
    QString customerCode; // the current customer; empty for a salesman without one
    QString customerName;
    QString version;     // "Program Versiyonu"
    QString time;        // "Oluşum Zamanı"
    QString caption;     // "Başlık"
    QString className;   // "Sınıf Adı"
    QString sender;      // "Hatayı Gönderen"
    QString description; // "Hata açıklaması", may hold line breaks
};

// The HTML error report, one entry per line; the body of the report mail and of the saved file.
// The values are HTML-escaped, so an error text with "<" or "&" cannot break the page.
QStringList BuildErrorReport(const ErrorReportFields& fields);

// Saves the report as an HTML file: UTF-8 with its byte-order mark (so a browser reads the Turkish
// letters without a charset line), CRLF lines. False when any byte could not be written; an existing
// file then stays as it was.
bool SaveErrorReport(const QString& fileName, const QStringList& report);

// The text with every secret replaced by "***", and the values of "PWD=" and "Password=" in
// connection texts as well. Longer secrets are masked first.
QString maskSecrets(QString text, QStringList secrets);

// The secrets the workstation's settings hold: the database login's password and the error-report
// mail account's password.
QStringList settingSecrets(const core::TProperties& properties);

} // namespace errors
