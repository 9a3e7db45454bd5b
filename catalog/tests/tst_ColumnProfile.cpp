/*
 * Tests the column profile in three parts. ColumnVisibility's mapping from profile flags, location
 * count and point settings to shown or hidden controls is checked with table-driven cases.
 * LoadColumnProfile and SaveColumnProfile are checked against a test server for customer rows in
 * TB_CARISABIT and salesman rows in TB_PLASIYER. The TfrmKolonAyar dialog's loading, toggling,
 * saving and cancelling are also checked. In the flag values the tests assert, 0 hides, 2 hides
 * and keeps the row out of the dialog, null reads as 0, and any other value shows.
 */
#include "catalog/columnprofile.h"
#include "catalog/ui/kolonayar.h"
#include "core/properties.h"
#include "testsupport/testserver.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

using catalog::ColumnProfile;
using catalog::ui::TfrmKolonAyar;

namespace {

// Saves a PNG of the window only when SIPARIS_SCREENSHOTS names a folder. Without that variable,
// the test runs with no file written.
void keepScreenshot(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("SIPARIS_SCREENSHOTS");
    if (!folder.isEmpty())
        window->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

// Every control the profile governs.
const QStringList kGoverned = {"grdAramaViewResim",
                               "grdAramaViewstokkodu",
                               "grdAramaViewStokAdi",
                               "grdAramaViewMarka",
                               "grdAramaViewArac",
                               "grdAramaViewBirim",
                               "grdv_Spt_birim",
                               "grdAramaViewMinSipAdet",
                               "grdAramaViewKoliAdet",
                               "grdAramaViewStokDurumu",
                               "grdAramaViewStokDurumu1",
                               "grdAramaViewStokDurumu2",
                               "grdv_Spt_stokdurum",
                               "grdv_Spt_stokdurum1",
                               "grdv_Spt_stokdurum2",
                               "grdAramaViewFabrikaStok",
                               "grdSepetViewFabrikaStok",
                               "grdAramaViewBakiye",
                               "grdAramaViewBakiye1",
                               "grdAramaViewBakiye2",
                               "Grdv_Spt_Bakiye",
                               "Grdv_Spt_Bakiye1",
                               "Grdv_Spt_Bakiye2",
                               "grdv_sb_StokBakiye",
                               "grdAramaViewListeFiyati",
                               "Grdv_Spt_ListeFiyati",
                               "grdAramaViewKampanyaFiyati",
                               "grdAramaViewIsk1",
                               "grdAramaViewIsk2",
                               "grdAramaViewIsk3",
                               "grdAramaViewIsk4",
                               "grdAramaViewIsk5",
                               "grdAramaViewIsk6",
                               "grdAramaViewIsk7",
                               "grdv_Spt_isk1",
                               "grdv_spt_isk2",
                               "grdv_spt_isk3",
                               "grdv_spt_isk4",
                               "grdv_spt_isk5",
                               "grdv_spt_KmpIsk",
                               "grdv_spt_isk7",
                               "lblGenel1",
                               "numGenel1",
                               "lblGenel2",
                               "numGenel2",
                               "lblGenel3",
                               "numGenel3",
                               "lblSatir1",
                               "numSatir1",
                               "lblSatir2",
                               "numSatir2",
                               "lblSatir3",
                               "numSatir3",
                               "lblSatir4",
                               "numSatir4",
                               "grdAramaViewNetMaliyet",
                               "Grdv_Spt_NetFiyat",
                               "grdAramaViewKDVDahilMaliyet",
                               "grdv_Spt_KDVNetFiyat",
                               "Grdv_Spt_KDVNetToplam",
                               "grdAramaViewSizinFiat",
                               "grdAramaViewIskFiat",
                               "grdAramaViewmuadil",
                               "grdAramaViewtamamlayici",
                               "grdAramaViewUreticiKodu",
                               "grdv_spt_ureticikodu",
                               "grdAramaViewRafKodu",
                               "grdSepetViewRafKodu",
                               "grdAramaViewKampanya",
                               "grdAramaViewStokNot",
                               "grdAramaViewDovizFiat",
                               "grdAramaViewDovizTipi",
                               "pnlGenel1",
                               "pnlGenel2",
                               "pnlSatir1",
                               "pnlSatir2"};

// A found profile with every flag set to 1, which shows every governed control. The visibility
// cases start from it and change only the flags they name.
ColumnProfile everythingShown() {
    ColumnProfile profile;
    profile.found = true;
    profile.baslik = QStringLiteral("Sizin Fiyatınız");
    for (const QString& flag : catalog::ColumnProfileFlags())
        profile.flags.insert(flag, 1);
    return profile;
}

// The same code serves as login and customer code, and this user is not a salesman, so its profile
// comes from its TB_CARISABIT row.
login::TProgramUser customer(const QString& code) {
    login::TProgramUser user;
    user.KullaniciKodu = code;
    user.CariKodu = code;
    return user;
}

// Plasiyermi is "E", and the login code doubles as the salesman code. The profile loaded for this
// user comes from the TB_PLASIYER row with that login, not from the served customer's row, as
// salesmanUsesTheLoginRow checks.
login::TProgramUser salesman(const QString& login, const QString& servedCustomer) {
    login::TProgramUser user;
    user.Plasiyermi = QStringLiteral("E");
    user.KullaniciKodu = login;
    user.PlasiyerKodu = login;
    user.CariKodu = servedCustomer;
    return user;
}

// Column 1 of a flag's row holds its check item. The result is null when the dialog lists no row
// for the flag (rowOf gives -1).
QTableWidgetItem* checkOf(const TfrmKolonAyar& dialog, const QString& flag) {
    const int row = dialog.rowOf(flag);
    return row < 0 ? nullptr : dialog.grid()->item(row, 1);
}

} // namespace

class tst_ColumnProfile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void visibility_data() {
        // Each case lists the controls it checks. Controls in neither list are not asserted.
        QTest::addColumn<QVariantMap>("flags"); // changes to a profile that shows everything
        QTest::addColumn<int>("locations");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");

        // With one location, only the unsuffixed status and balance columns show, and suffixes 1
        // and 2 stay hidden. The basket's order balance, grdv_sb_StokBakiye, shows along with the
        // main balance.
        QTest::newRow("one location: main status and balance only")
            << QVariantMap{} << 1
            << QStringList{"grdAramaViewStokDurumu", "grdv_Spt_stokdurum", "grdAramaViewBakiye",
                           "Grdv_Spt_Bakiye", "grdv_sb_StokBakiye"}
            << QStringList{"grdAramaViewStokDurumu1", "grdAramaViewStokDurumu2", "grdv_Spt_stokdurum1",
                           "grdv_Spt_stokdurum2",     "grdAramaViewBakiye1",     "grdAramaViewBakiye2",
                           "Grdv_Spt_Bakiye1",        "Grdv_Spt_Bakiye2"};
        QTest::newRow("two locations") << QVariantMap{} << 2
                                       << QStringList{"grdAramaViewStokDurumu1", "grdv_Spt_stokdurum1",
                                                      "grdAramaViewBakiye1", "Grdv_Spt_Bakiye1"}
                                       << QStringList{"grdAramaViewStokDurumu2", "grdv_Spt_stokdurum2",
                                                      "grdAramaViewBakiye2", "Grdv_Spt_Bakiye2"};
        QTest::newRow("three locations") << QVariantMap{} << 3
                                         << QStringList{"grdAramaViewStokDurumu2", "grdv_Spt_stokdurum2",
                                                        "grdAramaViewBakiye2", "Grdv_Spt_Bakiye2"}
                                         << QStringList{};
        // A count of 4 behaves like 3: the third location's column shows, and the case asserts
        // nothing hidden.
        QTest::newRow("a count beyond three shows three")
            << QVariantMap{} << 4 << QStringList{"grdAramaViewBakiye2"} << QStringList{};
        // Locking kl_bakiye at 2 hides the balance columns for all three locations and the basket
        // balance. The status columns still show.
        QTest::newRow("balance locked off hides every location and the order balance")
            << QVariantMap{{"kl_bakiye", 2}} << 3 << QStringList{"grdAramaViewStokDurumu2"}
            << QStringList{"grdAramaViewBakiye", "grdAramaViewBakiye1", "grdAramaViewBakiye2",
                           "Grdv_Spt_Bakiye",    "Grdv_Spt_Bakiye1",    "Grdv_Spt_Bakiye2",
                           "grdv_sb_StokBakiye"};
        QTest::newRow("status hidden by the user")
            << QVariantMap{{"kl_stok_durumu", 0}} << 3 << QStringList{"grdAramaViewBakiye"}
            << QStringList{"grdAramaViewStokDurumu", "grdAramaViewStokDurumu1", "grdAramaViewStokDurumu2",
                           "grdv_Spt_stokdurum",     "grdv_Spt_stokdurum1",     "grdv_Spt_stokdurum2"};
        // QVariant() turns into 0 through toInt, which hides both unit columns while other columns
        // stay shown.
        QTest::newRow("null reads as hidden")
            << QVariantMap{{"kl_birim", QVariant()}} << 1 << QStringList{"grdAramaViewStokAdi"}
            << QStringList{"grdAramaViewBirim", "grdv_Spt_birim"};
        // Only 0 and 2 hide, so 3 and -1 both show. kl_TedarikciDurum governs the factory-stock
        // column in both the grid and the basket.
        QTest::newRow("any value but 0 and 2 shows")
            << QVariantMap{{"kl_resim", 3}, {"kl_TedarikciDurum", -1}} << 1
            << QStringList{"grdAramaViewResim", "grdAramaViewFabrikaStok", "grdSepetViewFabrikaStok"}
            << QStringList{};
        // kl_isk6 drives grid column Isk6, the basket's campaign discount column and the line
        // panel's third label and number. Isk7, numSatir4 and the line panels stay shown.
        QTest::newRow("sixth discount is the basket's campaign discount")
            << QVariantMap{{"kl_isk6", 0}} << 1
            << QStringList{"grdAramaViewIsk7", "grdv_spt_isk7", "numSatir4", "pnlSatir1"}
            << QStringList{"grdAramaViewIsk6", "grdv_spt_KmpIsk", "lblSatir3", "numSatir3"};
        // When all of the first three discounts are off, whether by 0 or 2, both general panels
        // hide along with their labels and numbers. The line panels are unaffected.
        QTest::newRow("first three discounts off hide the general panel columns")
            << QVariantMap{{"kl_isk1", 0}, {"kl_isk2", 2}, {"kl_isk3", 0}} << 1
            << QStringList{"pnlSatir1", "pnlSatir2", "numSatir1"}
            << QStringList{"pnlGenel1", "pnlGenel2", "lblGenel1", "numGenel2", "grdv_spt_isk3"};
        // With kl_isk3 still 1, the general panels and numGenel3 stay shown, while the numbers of
        // the two hidden discounts hide.
        QTest::newRow("one general discount keeps the panel columns")
            << QVariantMap{{"kl_isk1", 0}, {"kl_isk2", 0}} << 1
            << QStringList{"pnlGenel1", "pnlGenel2", "numGenel3"} << QStringList{"numGenel1", "numGenel2"};
        // With discounts 4 and 5 off and 6 locked, both line panels hide. numSatir4 and lblSatir4
        // stay shown, so they do not follow these three flags.
        QTest::newRow("line panel columns follow discounts 4 to 6 only")
            << QVariantMap{{"kl_isk4", 0}, {"kl_isk5", 0}, {"kl_isk6", 2}} << 1
            << QStringList{"numSatir4", "lblSatir4"}
            << QStringList{"pnlSatir1", "pnlSatir2", "numSatir1", "numSatir3"};
        // Each price flag hides its grid column and its basket counterparts. The "your price" and
        // discounted price columns are not tied to these three flags.
        QTest::newRow("costs and prices")
            << QVariantMap{{"kl_kdv_dahil_net_maliyet", 0}, {"kl_net_maliyet", 2}, {"kl_liste_fiyati", 0}}
            << 1 << QStringList{"grdAramaViewSizinFiat", "grdAramaViewIskFiat"}
            << QStringList{"grdAramaViewKDVDahilMaliyet", "grdv_Spt_KDVNetFiyat", "Grdv_Spt_KDVNetToplam",
                           "grdAramaViewNetMaliyet",      "Grdv_Spt_NetFiyat",    "grdAramaViewListeFiyati",
                           "Grdv_Spt_ListeFiyati"};
        QTest::newRow("shelf and maker codes reach the basket")
            << QVariantMap{{"kl_rafkodu", 0}, {"kl_ureticikodu", 2}} << 1 << QStringList{"grdAramaViewMarka"}
            << QStringList{"grdAramaViewRafKodu", "grdSepetViewRafKodu", "grdAramaViewUreticiKodu",
                           "grdv_spt_ureticikodu"};
    }
    void visibility() {
        QFETCH(QVariantMap, flags);
        QFETCH(int, locations);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        ColumnProfile profile = everythingShown();
        // An unknown flag name fails here, so a typo cannot pass by adding a key that
        // ColumnVisibility ignores.
        for (auto it = flags.cbegin(); it != flags.cend(); ++it) {
            QVERIFY2(catalog::ColumnProfileFlags().contains(it.key()), qPrintable(it.key()));
            profile.flags.insert(it.key(), it.value().toInt());
        }
        // The last two arguments are the point settings, both off, so the point columns play no
        // part here.
        const QHash<QString, bool> visible = catalog::ColumnVisibility(profile, locations, false, false);
        for (const QString& control : shown) {
            // A control must be in the map before its value is checked, because value() would
            // otherwise give false and pass the hidden checks by accident.
            QVERIFY2(visible.contains(control), qPrintable(control));
            QVERIFY2(visible.value(control), qPrintable(control + QStringLiteral(" should be shown")));
        }
        for (const QString& control : hidden) {
            QVERIFY2(visible.contains(control), qPrintable(control));
            QVERIFY2(!visible.value(control), qPrintable(control + QStringLiteral(" should be hidden")));
        }
    }

    void withoutProfileRowEverythingGovernedIsHidden() {
        // A default profile has found false and no title. Every flag read from it hides, whatever
        // the location count.
        const ColumnProfile none;
        QVERIFY(!none.found);
        QVERIFY(none.baslik.isEmpty());
        const QHash<QString, bool> visible = catalog::ColumnVisibility(none, 3, false, false);
        for (const QString& control : kGoverned) {
            QVERIFY2(visible.contains(control), qPrintable(control));
            QVERIFY2(!visible.value(control), qPrintable(control));
        }
        // And a full profile shows every one of them.
        const QHash<QString, bool> full = catalog::ColumnVisibility(everythingShown(), 3, false, false);
        for (const QString& control : kGoverned)
            QVERIFY2(full.value(control), qPrintable(control));
    }

    void pointColumnsFollowTheSettings_data() {
        QTest::addColumn<bool>("puanAktif");
        QTest::addColumn<bool>("puanUrun");
        QTest::newRow("none") << false << false;
        QTest::newRow("points") << true << false;
        QTest::newRow("item value") << false << true;
        QTest::newRow("both") << true << true;
    }
    void pointColumnsFollowTheSettings() {
        QFETCH(bool, puanAktif);
        QFETCH(bool, puanUrun);
        // Both an empty and a full profile are checked, since the point columns depend only on the
        // two settings. Each default is the opposite of the expected value, so a missing key
        // fails.
        for (const ColumnProfile& profile : {ColumnProfile(), everythingShown()}) {
            const QHash<QString, bool> visible = catalog::ColumnVisibility(profile, 1, puanAktif, puanUrun);
            QCOMPARE(visible.value(QStringLiteral("grdAramaViewPuan"), !puanAktif), puanAktif);
            QCOMPARE(visible.value(QStringLiteral("tabPuan"), !puanAktif), puanAktif);
            QCOMPARE(visible.value(QStringLiteral("grdAramaViewPuanDeger"), !puanUrun), puanUrun);
        }
    }

    // C1's NULL kl_resim reads 0. KL_KOLIADEDI, left out of the insert, reads 1, and the loaded
    // map has exactly one entry per known flag. C2's row shows that saving touches only the user's
    // row.
    void customerProfileRoundTrip() {
        testsupport::TestServer server;
        server.exec(QStringLiteral(
            "INSERT INTO TB_CARISABIT (cari_kod, kl_baslik, kl_carpan, kl_iskcarpan, kl_resim, kl_marka, "
            "kl_stok_adi, kl_TedarikciDurum) VALUES ('C1', 'Fiyatım', 1.5, 10, NULL, 2, 0, 2), "
            "('C2', 'Başka', 1, 0, 1, 1, 1, 1)"));
        const login::TProgramUser user = customer(QStringLiteral("C1"));

        ColumnProfile profile = catalog::LoadColumnProfile(server.db(), user);
        QVERIFY(profile.found);
        QCOMPARE(profile.baslik, QStringLiteral("Fiyatım"));
        QCOMPARE(profile.carpan, 1.5);
        QCOMPARE(profile.iskCarpan, 10.0);
        QCOMPARE(profile.flags.size(), catalog::ColumnProfileFlags().size());
        QCOMPARE(profile.flag(QStringLiteral("kl_resim")), 0); // null
        QCOMPARE(profile.flag(QStringLiteral("kl_marka")), 2);
        QCOMPARE(profile.flag(QStringLiteral("kl_stok_adi")), 0);
        QCOMPARE(profile.flag(QStringLiteral("KL_KOLIADEDI")), 1);
        QCOMPARE(profile.flag(QStringLiteral("kl_TedarikciDurum")), 2);

        // The edits include a change to kl_TedarikciDurum. The reload below shows it stays 2, as
        // does the untouched locked kl_marka.
        profile.baslik = QStringLiteral("Net Fiyat");
        profile.carpan = 2.25;
        profile.iskCarpan = 0;
        profile.flags[QStringLiteral("kl_resim")] = 1;
        profile.flags[QStringLiteral("kl_stok_adi")] = 1;
        profile.flags[QStringLiteral("KL_KOLIADEDI")] = 0;
        profile.flags[QStringLiteral("kl_TedarikciDurum")] = 1; // not the user's to change
        catalog::SaveColumnProfile(server.db(), user, profile);

        const ColumnProfile again = catalog::LoadColumnProfile(server.db(), user);
        QCOMPARE(again.baslik, QStringLiteral("Net Fiyat"));
        QCOMPARE(again.carpan, 2.25);
        QCOMPARE(again.iskCarpan, 0.0);
        QCOMPARE(again.flag(QStringLiteral("kl_resim")), 1);
        QCOMPARE(again.flag(QStringLiteral("kl_stok_adi")), 1);
        QCOMPARE(again.flag(QStringLiteral("KL_KOLIADEDI")), 0);
        QCOMPARE(again.flag(QStringLiteral("kl_marka")), 2);
        QCOMPARE(again.flag(QStringLiteral("kl_TedarikciDurum")), 2);
        // The other customer's row is untouched.
        QCOMPARE(server
                     .scalar(QStringLiteral("SELECT kl_baslik || KL_KOLIADEDI || kl_resim FROM TB_CARISABIT "
                                            "WHERE cari_kod = 'C2'"))
                     .toString(),
                 QStringLiteral("Başka11"));
    }

    // The customer C1 has its own row, but the salesman's load and save both use the TB_PLASIYER
    // row matched by login code "ayşe". C1's title stays "Müşteri".
    void salesmanUsesTheLoginRow() {
        testsupport::TestServer server;
        server.exec(QStringLiteral(
            "INSERT INTO TB_CARISABIT (cari_kod, kl_baslik, kl_marka) VALUES ('C1', 'Müşteri', 1)"));
        server.exec(QStringLiteral(
            "INSERT INTO TB_PLASIYER (plasiyer_giris_kodu, PLASIYER_KODU, kl_baslik, kl_marka) "
            "VALUES ('ayşe', 'P1', 'Plasiyer', 0)"));
        const login::TProgramUser user = salesman(QStringLiteral("ayşe"), QStringLiteral("C1"));
        ColumnProfile profile = catalog::LoadColumnProfile(server.db(), user);
        QVERIFY(profile.found);
        QCOMPARE(profile.baslik, QStringLiteral("Plasiyer"));
        QCOMPARE(profile.flag(QStringLiteral("kl_marka")), 0);

        profile.flags[QStringLiteral("kl_marka")] = 1;
        catalog::SaveColumnProfile(server.db(), user, profile);
        QCOMPARE(
            server
                .scalar(QStringLiteral("SELECT kl_marka FROM TB_PLASIYER WHERE plasiyer_giris_kodu = 'ayşe'"))
                .toInt(),
            1);
        QCOMPARE(server.scalar(QStringLiteral("SELECT kl_baslik FROM TB_CARISABIT WHERE cari_kod = 'C1'"))
                     .toString(),
                 QStringLiteral("Müşteri"));

        // A login without a row has no profile.
        QVERIFY(
            !catalog::LoadColumnProfile(server.db(), salesman(QStringLiteral("yok"), QStringLiteral("C1")))
                 .found);
    }

    // The dialog fills its fields from C1's row. Locked rows (2) are hidden, a null flag shows
    // unchecked, and saving writes title, multipliers and flags back to that row.
    void dialogOffersTheUsersRowsAndSavesThem() {
        testsupport::TestServer server;
        server.exec(QStringLiteral(
            "INSERT INTO TB_CARISABIT (cari_kod, kl_baslik, kl_carpan, kl_iskcarpan, kl_resim, kl_marka, "
            "kl_stok_adi, kl_isk1, kl_rafkodu, kl_TedarikciDurum) VALUES ('C1', 'Fiyatım', 1234.5, 12.5, 1, "
            "2, NULL, 2, 0, 0)"));
        core::TProperties properties(server.iniPath());
        properties.IskKolon1 = QStringLiteral("Genel İsk.");
        properties.IskKolon7 = QStringLiteral("Kampanya İsk.");
        TfrmKolonAyar dialog(server.db(), customer(QStringLiteral("C1")), properties);
        QSignalSpy saved(&dialog, &TfrmKolonAyar::saved);
        dialog.show();
        keepScreenshot(&dialog, QStringLiteral("kolonayar"));

        QCOMPARE(dialog.windowTitle(), QStringLiteral("Ayarlar"));
        // The dialog offers 31 flag rows, and kl_TedarikciDurum is not among them (rowOf gives
        // -1).
        QCOMPARE(dialog.grid()->rowCount(), 31);
        QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("edtBaslik"))->text(),
                 QStringLiteral("Fiyatım"));
        // The multiplier 1234.5 is displayed with "." grouping, "," decimals and two places.
        QCOMPARE(dialog.findChild<QDoubleSpinBox*>(QStringLiteral("numCarpan"))->text(),
                 QStringLiteral("1.234,50"));
        QCOMPARE(dialog.findChild<QDoubleSpinBox*>(QStringLiteral("numIskCarpan"))->value(), 12.5);
        // Discount captions come from the properties' IskKolon texts, not from fixed labels.
        QCOMPARE(dialog.grid()->item(dialog.rowOf(QStringLiteral("kl_isk1")), 0)->text(),
                 QStringLiteral("Genel İsk."));
        QCOMPARE(dialog.grid()->item(dialog.rowOf(QStringLiteral("kl_isk7")), 0)->text(),
                 QStringLiteral("Kampanya İsk."));
        QCOMPARE(dialog.rowOf(QStringLiteral("kl_TedarikciDurum")), -1);

        // Locked-off rows are not offered.
        QVERIFY(dialog.grid()->isRowHidden(dialog.rowOf(QStringLiteral("kl_marka"))));
        QVERIFY(dialog.grid()->isRowHidden(dialog.rowOf(QStringLiteral("kl_isk1"))));
        QVERIFY(!dialog.grid()->isRowHidden(dialog.rowOf(QStringLiteral("kl_resim"))));
        QCOMPARE(checkOf(dialog, QStringLiteral("kl_resim"))->checkState(), Qt::Checked);
        QCOMPARE(checkOf(dialog, QStringLiteral("kl_stok_adi"))->checkState(), Qt::Unchecked); // null
        QCOMPARE(checkOf(dialog, QStringLiteral("kl_rafkodu"))->checkState(), Qt::Unchecked);

        // A click on the caption toggles; Space on the box toggles.
        auto clickCaption = [&dialog](const QString& flag) {
            // Clicks the centre of the caption cell in column 0. The check in column 1 toggles
            // without being clicked itself.
            const QRect cell = dialog.grid()->visualItemRect(dialog.grid()->item(dialog.rowOf(flag), 0));
            QTest::mouseClick(dialog.grid()->viewport(), Qt::LeftButton, {}, cell.center());
        };
        clickCaption(QStringLiteral("kl_resim"));
        clickCaption(QStringLiteral("kl_stok_adi"));
        dialog.grid()->setFocus();
        dialog.grid()->setCurrentItem(checkOf(dialog, QStringLiteral("kl_rafkodu")));
        // Space on kl_rafkodu's current check item toggles it from 0 to 1.
        QTest::keyClick(dialog.grid(), Qt::Key_Space);
        // kl_resim went 1→0, kl_stok_adi went null→1 and kl_rafkodu went 0→1. Locked kl_marka
        // stays 2 without being offered.
        QCOMPARE(dialog.value(QStringLiteral("kl_resim")), 0);
        QCOMPARE(dialog.value(QStringLiteral("kl_stok_adi")), 1);
        QCOMPARE(dialog.value(QStringLiteral("kl_rafkodu")), 1);
        QCOMPARE(dialog.value(QStringLiteral("kl_marka")), 2);

        auto* baslik = dialog.findChild<QLineEdit*>(QStringLiteral("edtBaslik"));
        baslik->clear();
        // Types the title one character at a time so the change arrives through key events.
        for (QChar c : QStringLiteral("Bayi Fiyatı"))
            QTest::sendKeyEvent(QTest::Click, baslik, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnKaydet")), Qt::LeftButton);

        QCOMPARE(saved.count(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        const QString row =
            server
                .scalar(QStringLiteral(
                    "SELECT kl_baslik || '|' || kl_carpan || '|' || kl_iskcarpan || '|' || kl_resim "
                    "|| kl_stok_adi || kl_rafkodu || kl_marka || kl_isk1 || kl_stok_kodu || "
                    "kl_TedarikciDurum FROM TB_CARISABIT WHERE cari_kod = 'C1'"))
                .toString();
        // Reading the expected digits: the title, 1234.5 and 12.5, then kl_resim 0, kl_stok_adi 1,
        // kl_rafkodu 1, kl_marka 2, kl_isk1 2, kl_stok_kodu 1 (never inserted), and
        // kl_TedarikciDurum 0 as inserted.
        QCOMPARE(row, QStringLiteral("Bayi Fiyatı|1234.5|12.5|0112210"));
    }

    // Changes made in the dialog before Cancel, to a check and to the title, must leave the row as
    // inserted ("Fiyatım1") and emit no saved signal.
    void dialogCancelWritesNothing() {
        testsupport::TestServer server;
        server.exec(QStringLiteral(
            "INSERT INTO TB_CARISABIT (cari_kod, kl_baslik, kl_resim) VALUES ('C1', 'Fiyatım', 1)"));
        core::TProperties properties(server.iniPath());
        TfrmKolonAyar dialog(server.db(), customer(QStringLiteral("C1")), properties);
        QSignalSpy saved(&dialog, &TfrmKolonAyar::saved);
        dialog.show();
        checkOf(dialog, QStringLiteral("kl_resim"))->setCheckState(Qt::Unchecked);
        dialog.findChild<QLineEdit*>(QStringLiteral("edtBaslik"))->setText(QStringLiteral("Değişti"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnIptal")), Qt::LeftButton);
        QCOMPARE(saved.count(), 0);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(server.scalar(QStringLiteral("SELECT kl_baslik || kl_resim FROM TB_CARISABIT")).toString(),
                 QStringLiteral("Fiyatım1"));
    }

    // With no row for "YOK", the title is empty and every editable flag's row is offered with
    // value 2. That 2 does not hide the row here.
    void dialogWithoutProfileRowShowsInitialValues() {
        testsupport::TestServer server;
        core::TProperties properties(server.iniPath());
        TfrmKolonAyar dialog(server.db(), customer(QStringLiteral("YOK")), properties);
        dialog.show();
        QVERIFY(dialog.findChild<QLineEdit*>(QStringLiteral("edtBaslik"))->text().isEmpty());
        for (const QString& flag : catalog::ColumnProfileEditableFlags()) {
            QVERIFY2(!dialog.grid()->isRowHidden(dialog.rowOf(flag)), qPrintable(flag));
            QCOMPARE(dialog.value(flag), 2);
        }
        // Ticking an untouched row gives 1, not a third state.
        const QRect cell = dialog.grid()->visualItemRect(dialog.grid()->item(0, 0));
        QTest::mouseClick(dialog.grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(dialog.value(catalog::ColumnProfileEditableFlags().first()), 1);
    }
};

// Runs every private slot above as a test case. The moc include below supplies the Q_OBJECT code
// for this class, which is defined in this .cpp file.
QTEST_MAIN(tst_ColumnProfile)
#include "tst_ColumnProfile.moc"
