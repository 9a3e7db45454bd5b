/*
 * Builds, saves and cleans the HTML error report. BuildErrorReport turns the error fields into a
 * fixed list of HTML lines with every value escaped. SaveErrorReport writes that list to disk in
 * one step. settingSecrets gathers the passwords the settings hold, and maskSecrets replaces those
 * values and any connection-string password in a text.
 */
#include "errorreport.h"

#include "core/db/dberror.h"
#include "core/properties.h"
#include "core/utilities.h"

#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

namespace errors {

QStringList BuildErrorReport(const ErrorReportFields& f) {
    const auto e = [](const QString& text) { return text.toHtmlEscaped(); };
    const QString navy = QStringLiteral("<TD Style=\"Color: Navy;\"><b>");
    const QString tr = QStringLiteral("<TR>");
    // The entries sit at fixed positions that the tests read by index (company at 10, customer at
    // 14, time at 21, description at 33), so adding or removing an entry shifts them.
    return {
        QStringLiteral("<html>"),
        QStringLiteral("<Title>Hata Bildirim Raporu</Title>"),
        QStringLiteral("<Body style=\"font-family: verdana;\">"),
        QStringLiteral("<Center>"),
        QStringLiteral("<H4>PYX Yazılım"),
        QStringLiteral("<br>Hata Bildirim Raporu<br><H4>"),
        QStringLiteral("<HR Style=\"Color: Red;\">"),
        QStringLiteral("<Table Width=\"100%\">"),
        tr,
        QStringLiteral("<TD Width='17%'><b>Program Türü"),
        navy + e(f.company) + QStringLiteral(" Müşteri Sipariş Otomasyonu<b>"),
        tr,
        tr,
        QStringLiteral("<TD Width='17%'><b>Hata Alan Müşteri<b>"),
        navy + e(f.customerCode) + QStringLiteral(" - ") + e(f.customerName) + QStringLiteral("<b>"),
        tr,
        tr,
        QStringLiteral("<TD Width='17%'><b>Program Versiyonu"),
        navy + e(f.version) + QStringLiteral("<b>"),
        tr,
        QStringLiteral("<TD><b>Tarih"),
        QStringLiteral("<TD Style=\"Color: Navy;\"><B>") + e(f.time),
        tr,
        QStringLiteral("<TD><b>Başlık<TD>"),
        e(f.caption),
        tr,
        QStringLiteral("<TD><b>Sınf Adı<TD>"),
        e(f.className),
        tr,
        QStringLiteral("<TD><b>Hatayı oluşturan<TD>"),
        e(f.sender),
        tr,
        QStringLiteral("<TD><b>Hata açıklaması<TD>"),
        e(f.description),
        QStringLiteral("</Table>"),
        QStringLiteral("<BR><HR Style=\"Color: navy;\"> "),
        QStringLiteral("</Center>"),
        QStringLiteral("</Body>"),
        QStringLiteral("</html>"),
    };
}

bool SaveErrorReport(const QString& fileName, const QStringList& report) {
    // The entries are joined with CRLF and one more CRLF ends the last one.
    const QByteArray bytes = "\xEF\xBB\xBF" + report.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    // Unbuffered, so a write that stops part way shows in write()'s count: a buffered write would only
    // fail in commit()'s flush, which does not always report it.
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file and replaces the target only in commit(); the && chain
    // skips commit() after a failed open or a short write, the uncommitted file is discarded, and
    // the old file is kept.
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size() &&
           file.commit();
}

QString maskSecrets(QString text, QStringList secrets) {
    // Longest first: with secrets "abc" and "abcdef", masking "abc" first would turn "abcdef" into
    // "***def" and leave part of the longer secret readable.
    std::sort(secrets.begin(), secrets.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& secret : secrets)
        text = core::db::maskSecret(text, secret);
    // Catches a password the list does not hold; the value is a braced block or everything up to
    // ';' or whitespace, so "PWD = {a;b};UID=x" becomes "PWD = ***;UID=x".
    static const QRegularExpression connectionValue(
        QStringLiteral("\\b(PWD|Password)(\\s*=\\s*)(\\{[^}]*\\}|[^;\\s]*)"),
        QRegularExpression::CaseInsensitiveOption);
    text.replace(connectionValue, QStringLiteral("\\1\\2***"));
    return text;
}

QStringList settingSecrets(const core::TProperties& properties) {
    QStringList secrets{properties.plainPassword()};
    if (!properties.EmailPass.isEmpty())
        secrets << core::Decode64(properties.EmailPass);
    // Drops the empty password when none is set, so only real values go on to masking.
    secrets.removeAll(QString());
    return secrets;
}

} // namespace errors
