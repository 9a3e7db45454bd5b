#pragma once

#include "login/programuser.h"
#include "testsupport/testserver.h"

#include <QDate>

// Three customers of two salesmen, dated from today. C1 (salesman P1) owes 950,75: invoices of
// 1000,00 (due 100 days ago), 250,50 (due 20 days ago) and 300,25 (due in 20 days) less a payment
// of 600,00; the payment settles the oldest invoice first, so 400,00 of it is still open. A movement
// dated after today is not counted. C2 (P1) is in credit by 200,00. C3 (P2) owes 50,00 of an invoice
// without a due date, 50 days old. C4 (P1) is settled exactly.
inline void seedAgingFixture(testsupport::TestServer& server) {
    server.exec("INSERT INTO TB_CARISABIT (cari_kod, cari_isim, ADRES1, IL, ILCE, TEL1, PLASIYER_KODU, "
                "KOSUL_KODU, KOD1, VADE_GUNU, cari_durumu) VALUES "
                "('C1', 'Birinci Oto', 'Sanayi Sitesi 4', 'Ankara', 'Yenimahalle', '0312 000 00 01', 'P1', "
                "'K30', 'İç Anadolu', 30, ''), "
                "('C2', 'İkinci Oto', '', 'Konya', '', '', 'P1', 'K15', 'İç Anadolu', 15, 'B'), "
                "('C3', 'Üçüncü Oto', '', 'İzmir', '', '', 'P2', 'K60', 'Ege', 60, ''), "
                "('C4', 'Dördüncü Oto', '', 'Bursa', '', '', 'P1', 'K30', 'Marmara', 30, '')");
    // Their logins: the salesman of P1 and a staff user without a salesman code.
    server.exec("INSERT INTO TB_PLASIYER (plasiyer_giris_kodu, PLASIYER_KODU, KULLANICITIPI) VALUES "
                "('PLS1', 'P1', 1), ('MRK', '', 2)");
    const auto movement = [&](const QString& cari, int daysFromToday, const QVariant& dueFromToday,
                              const QString& belge, double borc, double alacak) {
        const QDate today = QDate::currentDate();
        server.exec(
            "INSERT INTO erp.TBLCAHAR (CARI_KOD, TARIH, VADE_TARIHI, BELGE_NO, ACIKLAMA, BORC, ALACAK) "
            "VALUES (:c, :t, :v, :b, :a, :borc, :alacak)",
            {{"c", cari},
             {"t", today.addDays(daysFromToday).toString(Qt::ISODate)},
             {"v", dueFromToday.isNull()
                       ? QVariant()
                       : QVariant(today.addDays(dueFromToday.toInt()).toString(Qt::ISODate))},
             {"b", belge},
             {"a", borc > 0 ? QStringLiteral("Satış faturası") : QStringLiteral("Tahsilat")},
             {"borc", borc},
             {"alacak", alacak}});
    };
    movement("C1", -120, -100, "F1", 1000.00, 0);
    movement("C1", -60, QVariant(), "T1", 0, 600.00);
    movement("C1", -40, -20, "F2", 250.50, 0);
    movement("C1", -10, 20, "F3", 300.25, 0);
    movement("C1", 5, 35, "F4", 999.00, 0);
    movement("C2", -10, 20, "F5", 100.00, 0);
    movement("C2", -5, QVariant(), "T2", 0, 300.00);
    movement("C3", -50, QVariant(), "F6", 50.00, 0);
    movement("C4", -30, -10, "F7", 75.10, 0);
    movement("C4", -3, QVariant(), "T3", 0, 75.10);
}

inline login::TProgramUser agingDealer(const QString& code) {
    login::TProgramUser user;
    user.CariKodu = code;
    user.Plasiyermi = QStringLiteral("H");
    return user;
}

inline login::TProgramUser agingSalesman(const QString& code, int type = 1) {
    login::TProgramUser user;
    user.Plasiyermi = QStringLiteral("E");
    user.KullaniciTipi = type;
    user.CariPlasiyerKodu = code;
    return user;
}
