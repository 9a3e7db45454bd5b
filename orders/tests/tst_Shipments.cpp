/*
 * Tests the two shipment lists and the return request against a demo server. initTestCase starts
 * the server, takes the first customer code and four stock codes that have no 'G' order lines, and
 * every test builds its data on these. listsSplitByStock writes one customer order with four lines
 * and a supplier order, sets the stock, and checks which list each line lands in with what values.
 * It then shows the Ready page for a screenshot. returnRequest makes one request through
 * returnRequestUrl as a dealer and one through IadePage as a salesman, then reads back what each
 * recorded.
 */
#include "core/db/call.h"
#include "orders/shipments.h"
#include "orders/ui/sevkiyatlistesi.h"
#include "testsupport/demoserver.h"
#include "testsupport/queries.h"
#include "testsupport/screenshot.h"

#include <QTableView>
#include <QTest>

using core::db::Call;

// The shipment lists of the sales-support page and the return request.
class tst_Shipments : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::DemoServer> m_server;
    // The customer code every inserted order and line is written for; initTestCase fills it with
    // the lowest code in TB_CARISABIT.
    QString m_cari;
    // Four stock codes, in code order. None of them has a 'G' line before the tests run, so the
    // only supplier quantity for m_stok[2] is the one listsSplitByStock writes.
    QStringList m_stok;

    QSqlDatabase db() const { return m_server->db(); }
    QVariant scalar(const QString& sql, const QVariantMap& values = {}) const {
        return testsupport::scalar(db(), sql, values);
    }
    void setStock(const QString& stok, double amount) { testsupport::setStock(db(), stok, amount); }
    // Writes one order line. Kind "C" gets STHAR_FTIRSIP "6" and any other kind gets "7". The
    // ordered amount goes to STHAR_GCMIK and the delivered amount to FIRMA_DOVTUT.
    void orderLine(const QString& fisNo, const char* kind, int sira, const QString& stok, double ordered,
                   double delivered) {
        // STHAR_NF is fixed at 10 for every line. The expected kalantutar of 50 for 5 left relies
        // on this: 5 × 10 = 50. Both STHAR_ACIKLAMA and STHAR_CARIKOD are bound to the customer
        // through :C.
        Call(db(),
             "INSERT INTO TBLSIPATRA (SUBE_KODU, FISNO, STHAR_FTIRSIP, STRA_SIPKONT, STOK_KODU, STHAR_TARIH, "
             "STHAR_GCKOD, STHAR_HTUR, STHAR_GCMIK, FIRMA_DOVTUT, STHAR_NF, STHAR_ACIKLAMA, STHAR_CARIKOD) "
             "VALUES (0, :NO, :F, :K, :S, '2026-12-01 00:00:00', :G, 'H', :MIK, :TES, 10, :C, :C)")
            .bind("NO", fisNo)
            .bind("F", QString::fromLatin1(kind) == QStringLiteral("C") ? "6" : "7")
            .bind("K", sira)
            .bind("S", stok)
            .bind("G", QString::fromLatin1(kind))
            .bind("MIK", ordered)
            .bind("TES", delivered)
            .bind("C", m_cari)
            .execute();
    }
    // The rows of a list for the test's order.
    QMap<QString, QVariantMap> rowsOf(orders::ShipmentList list, const QString& fisNo) const {
        // The whole list is loaded, demo rows included. Only rows whose fisno equals the test's
        // order number are kept.
        const core::db::ResultSet rows = orders::loadShipmentList(db(), list);
        QMap<QString, QVariantMap> found;
        for (int r = 0; r < rows.rowCount(); ++r) {
            if (core::db::Field(rows, r, rows.columnIndex(QStringLiteral("fisno"))).asString() != fisNo)
                continue;
            QVariantMap row;
            for (const QString& column : rows.columns())
                row.insert(column, core::db::Field(rows, r, rows.columnIndex(column)).value());
            // Rows are keyed by stok_kodu, so a second row with the same code replaces the first.
            found.insert(row.value(QStringLiteral("stok_kodu")).toString(), row);
        }
        return found;
    }

private Q_SLOTS:
    void initTestCase() {
        m_server = std::make_unique<testsupport::DemoServer>(300, QStringLiteral("shipments"));
        // LIMIT 1 with ORDER BY gives the lowest customer code.
        m_cari = scalar("SELECT cari_kod FROM TB_CARISABIT ORDER BY cari_kod LIMIT 1").toString();
        // Picks items that have both a TBLSTSABIT and a TB_STOKSABIT record and no 'G' line in
        // TBLSIPATRA.
        Call s(db(), "SELECT E.STOK_KODU FROM TBLSTSABIT E JOIN TB_STOKSABIT S ON S.STOK_KODU = E.STOK_KODU "
                     "WHERE NOT EXISTS (SELECT 1 FROM TBLSIPATRA G WHERE G.STOK_KODU = E.STOK_KODU AND "
                     "G.STHAR_GCKOD = 'G') "
                     "ORDER BY E.STOK_KODU LIMIT 4");
        for (s.open(); !s.isEof(); s.next())
            m_stok << s.value(0).toString();
        // The tests index m_stok[0] to m_stok[3], so they stop here if the demo data yields fewer
        // than four such items.
        QCOMPARE(m_stok.size(), 4);
    }
    void cleanupTestCase() { m_server.reset(); }

    // A line the stock covers wholly or in part is ready; one without stock is not shippable and shows
    // what the open supplier orders still bring; a delivered line is in neither.
    void listsSplitByStock() {
        const QString fisNo = QStringLiteral("H00000000000001");
        Call(db(), "INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI) VALUES "
                   "(0, '6', :NO, :C, '2026-12-01 00:00:00', 2)")
            .bind("NO", fisNo)
            .bind("C", m_cari)
            .execute();
        // Ordered 5, delivered 1, so 4 are left. With a stock of 10 the whole line can go.
        orderLine(fisNo, "C", 1, m_stok[0], 5, 1); // 4 left, stock 10: wholly
        orderLine(fisNo, "C", 2, m_stok[1], 5, 0); // 5 left, stock 2: in part
        orderLine(fisNo, "C", 3, m_stok[2], 3, 0); // no stock, 7 coming from a supplier
        orderLine(fisNo, "C", 4, m_stok[3], 2, 2); // delivered
        // A supplier ('G') line for m_stok[2]: 9 ordered, 2 delivered, so 7 are still coming. The
        // check on stok_satsipmik expects exactly this.
        orderLine(QStringLiteral("T99"), "G", 1, m_stok[2], 9, 2);
        // Stock is set after the lines are written, before either list is loaded.
        setStock(m_stok[0], 10);
        setStock(m_stok[1], 2);
        setStock(m_stok[2], 0);
        setStock(m_stok[3], 0);

        const auto ready = rowsOf(orders::ShipmentList::Ready, fisNo);
        // QMap keys come out sorted. m_stok was read with ORDER BY STOK_KODU, so the expected list
        // uses that order. m_stok[2] (no stock) and m_stok[3] (fully delivered) must be absent.
        QCOMPARE(ready.keys(), (QStringList{m_stok[0], m_stok[1]}));
        // KALANMIK is ordered minus delivered: 5 − 1 = 4.
        QCOMPARE(ready[m_stok[0]].value("KALANMIK").toDouble(), 4.0);
        QCOMPARE(ready[m_stok[0]].value("durumu").toString(), QStringLiteral("TAMAMI SEVK EDİLEBİLİR"));
        QCOMPARE(ready[m_stok[1]].value("durumu").toString(), QStringLiteral("KISMEN SEVK EDİLEBİLİR"));
        // 5 left at the line's price of 10 gives 50, even though only 2 are in stock.
        QCOMPARE(ready[m_stok[1]].value("kalantutar").toDouble(), 50.0);
        const auto notShippable = rowsOf(orders::ShipmentList::NotShippable, fisNo);
        QCOMPARE(notShippable.keys(), QStringList{m_stok[2]});
        // The open supplier quantity for this item is 9 − 2 = 7.
        QCOMPARE(notShippable[m_stok[2]].value("stok_satsipmik").toDouble(), 7.0);

        login::PageServices services;
        const QSqlDatabase database = db();
        // The lambda captures a copy of the connection handle, so the page uses the same database
        // as the test.
        services.db = [database] { return database; };
        orders::ui::SevkiyatListesiPage page(services, orders::ShipmentList::Ready);
        page.resize(1200, 400);
        page.show();
        // The list also holds demo rows of other orders, so only a lower bound on the row count is
        // checked.
        QVERIFY(page.model().rowCount() >= 2);
        testsupport::screenshot(page, QStringLiteral("sevke-hazir"));
    }

    // The request records who asks (a dealer's terminal and name, a salesman's code) and the page opens
    // the returns address with the request's number.
    void returnRequest() {
        login::TProgramUser dealer;
        dealer.CariKodu = m_cari;
        dealer.TerninalNo = 3;
        dealer.Cariisim = QStringLiteral("Bayi Adı");
        dealer.IadeYetki = QStringLiteral("BAYI");
        // The salesman starts as a copy of the dealer. Only Plasiyermi and PlasiyerKodu differ.
        login::TProgramUser salesman = dealer;
        salesman.Plasiyermi = QStringLiteral("E");
        salesman.PlasiyerKodu = QStringLiteral("PLS01");

        const QUrl first =
            orders::returnRequestUrl(db(), dealer, QStringLiteral("https://iade.example/giris"));
        // The request number is the part of the query after '='.
        const int no = first.query().section(u'=', 1).toInt();
        QCOMPARE(first.toString(), QStringLiteral("https://iade.example/giris?iadegirisid=%1").arg(no));
        // The dealer's record holds the terminal number as KULL_ID, the dealer's name, 0 for
        // PLASIYERMI and the IadeYetki role.
        QCOMPARE(
            scalar("SELECT KULL_ID || '|' || KULL_ISIM || '|' || PLASIYERMI || '|' || ROL FROM TB_IADEISTEK "
                   "WHERE IADE_NO = :N",
                   {{"N", no}})
                .toString(),
            QStringLiteral("3|Bayi Adı|0|BAYI"));

        core::TProperties settings;
        settings.IadeUrl = QStringLiteral("https://iade.example/giris");
        orders::ui::IadeContext context;
        const QSqlDatabase database = db();
        context.db = [database] { return database; };
        context.user = &salesman;
        context.properties = &settings;
        QList<QUrl> opened;
        // URLs are collected instead of opened, so the test can read the number the page sent.
        context.openUrl = [&opened](const QUrl& url) { opened << url; };
        orders::ui::IadePage page(context);
        page.show();
        // Showing the page must open the address exactly once.
        QCOMPARE(opened.size(), 1);
        const int second = opened[0].query().section(u'=', 1).toInt();
        // The page's request gets a number above the earlier one.
        QVERIFY(second > no);
        // For a salesman, KULL_ID holds the salesman code, the name stays empty and PLASIYERMI is
        // 1.
        QCOMPARE(scalar("SELECT KULL_ID || '|' || KULL_ISIM || '|' || PLASIYERMI FROM TB_IADEISTEK WHERE "
                        "IADE_NO = :N",
                        {{"N", second}})
                     .toString(),
                 QStringLiteral("PLS01||1"));
    }
};

QTEST_MAIN(tst_Shipments)
#include "tst_Shipments.moc"
