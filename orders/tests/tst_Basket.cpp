#include <QTest>
class tst_Basket : public QObject { Q_OBJECT };
QTEST_MAIN(tst_Basket)
#include "tst_Basket.moc"
