#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace catalog {

// What the program knows of one stock item beyond its grid row; the add-to-basket flow fills it.
class TStokBilgi {
public:
    // Fills the server's fields for StokKodu and the customer. Returns false, leaving every field as
    // it was, when the server does not know the item.
    bool BilgiGetir(const QSqlDatabase& db, const QString& cariKod);

    QString StokKodu;
    QString StokAdi;
    double ListeFiat = 0;
    double NetFiat = 0;
    double KdvliNetFiyat = 0;
    QString StokDurum, StokDurum1, StokDurum2;
    int FabrikaDurum = 0;
    int MinSiparis = 0;
    bool Yeni = false;
    int Image = 0;
    int KoliAdedi = 0;
    QString Birim;
    double SiparisMiktar = 0;
    double CepIsk = 0;
    int IskontoKisit = 0;
    int KayitNumarasi = 0;
    QString GonderimYeri;
    QString SatirNot;
    QString Uyari;
    double OzelFiyat = 0;
};

// The short look-ups behind the grids' hover texts. Each reads one statement; a code the server does
// not hold gives an empty text ("0" for the other baskets).
namespace stocklookup {
QString stokNotu(const QSqlDatabase& db, const QString& stokKodu);
QString tedarikciStokNotu(const QSqlDatabase& db, const QString& stokKodu, bool salesman);
// "Siparis Tarihi:<date> <quantity> Adet" of the open supplier orders.
QString acikSaticiSiparisi(const QSqlDatabase& db, const QString& stokKodu);
// "Müşteri Siparişi :<quantity> Adet" of the open customer orders; salesmen only, empty for others.
QString acikMusteriSiparisi(const QSqlDatabase& db, const QString& stokKodu, bool salesman);
QString digerSepetMiktari(const QSqlDatabase& db, const QString& stokKodu, const QString& cariKod);
// The item's information text of the ERP (the code in the ERP's letter form).
QString stokBilgiMetni(const QSqlDatabase& db, const QString& stokKodu);
// The original/OEM numbers of the item.
QStringList oemNumaralari(const QSqlDatabase& db, const QString& stokKodu);
} // namespace stocklookup

} // namespace catalog
