#pragma once

#include <QString>

namespace core {

// The installation-wide settings of the server's single-row settings table, read once after login.
// Every module reads them by these names from the settings object. Before the read (or when the
// table is empty) every value is false, 0 or empty.
struct ProgramSettings {
    QString katalogAdresi;
    QString vtHostName;
    QString vtUserName;
    // The ERP database's password is not kept here: login::ReadErpLogin reads it for the one call
    // that opens that database, for the users who may.
    QString AktarimSirketi;
    QString SeriNo;
    QString Versiyon;
    QString IskKolon1, IskKolon2, IskKolon3, IskKolon4, IskKolon5, IskKolon6, IskKolon7;
    QString CepIsk;
    bool DovizVisible = false;
    bool IsHesapPassword = false;
    bool IsIrsaliye = false;
    bool FaturaKilit = false;
    QString FaturaMesaj;
    bool TumKilit = false;
    QString TumMesaj;
    bool IsSepetSorgu = false;
    bool IsPrintCheck = false;
    QString Company;
    bool MinSiparisGelsin = false;
    bool IsPlasiyerChange = false;
    bool SiparisLimitAktif = false;
    double SiparisLimitTutar = 0;
    QString SiparisLimitMesaj;
    bool KargoLimitAktif = false;
    double KargoLimitTutar = 0;
    QString KargoLimitMesaj;
    bool Yaslandirma = false;
    bool IrsaliyeOzelBasim = false;
    bool KdvDahil = false;
    bool SiparisBakiyeGorunsun = false;
    bool WebOem = false;
    int BannerSure = 0;
    int BannerLeftTekrar = 0;
    int BannerRightTekrar = 0;
    int FootherTekrar = 0;
    int YYaziTekrar = 0;
    bool Vade_UyariSistemi = false;
    double Vade_AltLimit = 0;
    int Vade_GecmisGun = 0;
    QString Vade_Mesaj;
    bool BakiyeTakibi = false;
    bool KalemNot = false;
    bool CokluCari = false;
    QString ProjeKodu;
    bool ProjeAktif = false;
    bool MuadilVarYok = false;
    bool EkrarKarartma = false;
    bool MuadilUygulama = false;
    bool IsCokluSube = false;
    bool PuanUygulamasi = false;
    bool PuanDeger = false;
    bool SiparisDegisim = false;
    bool SiparisIskontoDegistiremesin = false;
    bool PosExternal = false;
    bool CekSenetBugunUyari = false;
    QString IadeUrl;
    bool SepetRehber_HizliCari = false;
    bool AylikBorcGoster = false;
    int StokDurum = 0;
    QString StokDurumCaption, StokDurumCaption1, StokDurumCaption2, StokDurumCaption3;
    bool KampanyaSekmesi = false;
    QString KampanyaWeAdres;
    QString DuyuruWebAdres;
    bool YoldaSiparisMiktari = false;
    bool SanalPos = false;
    QString SanalPosUrl;
    bool SeriOtomatik = false;
    bool MuhasebeOnay = false;
    bool SiparisUyarisi = false;
    int YaziHizi = 0;
    bool OzelYaslandirma = false;
    bool FooterIsActive = false;
};

} // namespace core
