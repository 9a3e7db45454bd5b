#include "core/inifile.h"

#include <QTest>

class tst_IniFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placeholder() { QVERIFY(true); }
};

QTEST_GUILESS_MAIN(tst_IniFile)
#include "tst_IniFile.moc"
