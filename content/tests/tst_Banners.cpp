#include <QTest>
class tst_Banners : public QObject {
    Q_OBJECT
};
QTEST_MAIN(tst_Banners)
#include "tst_Banners.moc"
