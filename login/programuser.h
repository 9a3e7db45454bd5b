#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace login {

// Who is working and for which customer account. A dealer works for its own account; a salesman
// for the customer chosen at start or later; every basket, order, search and finance operation
// uses CariKodu as the current customer.
class TProgramUser {
public:
    bool isSalesman() const { return Plasiyermi == QStringLiteral("E"); }
    // Basket and order rows carry who wrote them: the customer code for a dealer, the salesman code
    // for a salesman.
    QString writerCode() const { return isSalesman() ? PlasiyerKodu : CariKodu; }
    // The salesman whose customers a salesman list shows: the user's own code; no value (a null text)
    // lists every salesman's customers and is for staff only. Nothing: the user has no such list (a
    // dealer, or a salesman without a code), so none is read.
    std::optional<QString> salesmanScope() const {
        if (!isSalesman())
            return std::nullopt;
        if (!CariPlasiyerKodu.isEmpty())
            return CariPlasiyerKodu;
        if (KullaniciTipi == 2)
            return QString();
        return std::nullopt;
    }

    int KullaniciTipi = 0; // 0 dealer, 1 salesman, 2 staff with approval rights, 3 and 4 server-defined
    QString KullaniciKodu; // the workstation's dealer code, later the login code
    QString CariKodu;      // the current customer
    QString PlasiyerKodu;  // a salesman login's own code
    QString Plasiyermi = QStringLiteral("H");
    QString CariPlasiyerKodu; // the salesman responsible for the customer
    QString Durumu;           // "B" locked for invoices, "C" locked for everything
    int TerninalNo = 1;
    QString KosulKodu;
    bool CepIsk = false;
    bool CepIskKisit = false;
    bool SiparisGecebilme = true;
    bool Aramayapsin = true;
    bool KargoLimitAktif = false;
    bool SiparisMessage = false;
    bool PosMessage = false;
    QStringList CariStokKisit;
    QStringList PlasiyerCariKisit; // restrictions added to customer look-ups
    QString TicarisetUser;         // the salesman's ERP login
    QString TicarisetPassword;
    QString Cariisim;
    QString CariAdres;
    QString CariIl;
    QString CariIlce;
    QString CariTel;
    QString AyniCari; // group code shared by sibling accounts
    double FYedek = 0;
    QString SYedek;
    bool bYedek = false;
    bool IsOzelFiyat = false;
    QString IadeYetki;
};

} // namespace login
