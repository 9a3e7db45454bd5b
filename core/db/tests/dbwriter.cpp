// A second program on the same embedded server: writes `count` rows tagged with its name, alone and
// in small transactions, as a workstation would. Exit code 0 when every write went through.
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QStringList>
#include <QThread>
#include <cstdio>

using namespace core::db;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "kullanım: dbwriter <program dosyası> <etiket> <adet> <başla dosyası>\n");
        return 2;
    }
    ConnectionSettings settings;
    settings.programFile = args[1];
    settings.erpFile = ConnectionSettings::defaultErpFile(settings.programFile);
    const QString tag = args[2];
    const int count = args[3].toInt();
    try {
        QSqlDatabase db = openConnection(settings, kProgramConnection);
        // Every writer starts when the start file appears, so that their writes overlap.
        QDeadlineTimer patience(60000);
        while (!QFile::exists(args[4]) && !patience.hasExpired())
            QThread::msleep(2);
        const QString insert = QStringLiteral("INSERT INTO YAZIM (ETIKET, SIRA) VALUES (:ETIKET, :SIRA)");
        for (int i = 0; i < count;) {
            if (i % 2 == 0 || i + 3 > count) {
                Call(db, insert).bind(":ETIKET", tag).bind(":SIRA", i++).execute();
                continue;
            }
            Transaction transaction(db);
            for (int k = 0; k < 3; ++k)
                Call(db, insert).bind(":ETIKET", tag).bind(":SIRA", i++).execute();
            transaction.commit();
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.details().toUtf8().constData());
        return 1;
    }
    closeConnection(kProgramConnection);
    return 0;
}
