#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <array>
#include <memory>
#include <optional>
#include <stdexcept>

// The ERP's object interface: a kernel opens a company, a company makes documents and runs queries on
// its tables, a document has a header and lines and gets its number when saved. The embedded ERP
// (embeddederp.h) implements it on the ERP company tables of the embedded server; an adapter to the
// ERP's automation library can sit behind the same classes.
namespace netsis {

// Messages shown to the user around ERP calls.
namespace msg {
inline const char* const kAyarYok = "NetopenX ayarları bulunamıyor...";
inline const char* const kNetsisHata = "Netsis Hata : ";
inline const char* const kNetopenXHata = "NetopenX Hata...";
inline const char* const kNumaraAlinamadi = "Numara Alınamadı. Hata mesaji: %s";
inline const char* const kUyariMesaji = "Netsis Uyari Mesajı: %s";
inline const char* const kSiparisBasilamadi = "Sipariş Basılamadı. Hata mesaji: %s";
inline const char* const kSatirSecin = "İrsaliye'ye çevirilecek satırları seçmelisiniz...";
inline const char* const kEminmisiniz = "Sipariş Netsis'e Aktarılacak. Eminmisiniz";
inline const char* const kBaglantiYok =
    "Netsis'e aktarım yapılamıyor: bu sunucu için Netsis bağlantısı (bağdaştırıcı) kurulmamış. "
    "Aktarım gömülü sunucuda ya da Netsis bağdaştırıcısı kurulmuş bir SQL Server kurulumunda yapılır.";
inline const char* const kBelgeBekliyor =
    "Belge Netsis'e kaydedilmiş olabilir; sipariş bekleyen olarak kaldı. Bir sonraki aktarım belgeyi "
    "sipariş numarasıyla bulup işlemi tamamlar.";
inline const char* const kHataYazilamadi = "Sipariş hatalı olarak işaretlenemedi: %s";
inline const char* const kSahiplikBirakilamadi = "Siparişin aktarım kaydı bırakılamadı: %s";
inline const char* const kFaturaKaydedilemedi = "Fatura Kaydedilemedi. Hata mesaji: %s";
inline const char* const kIrsaliyeBasilamadi = "Irsaliye Basılamadı. Hata mesaji: %s";
} // namespace msg

// A failing ERP call: carries the ERP's own text.
class ErpError : public std::runtime_error {
public:
    explicit ErpError(const QString& text)
        : std::runtime_error(text.toStdString())
        , m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// Document kinds used by the program.
enum BelgeTipi { SiparisBelgesi = 7, IrsaliyeBelgesi = 2 };

// Prints an ERP document of a kind for a customer and number (order: 7, dispatch note: 2).
class IPrintService {
public:
    virtual ~IPrintService() = default;
    virtual void print(int documentKind, const QString& customerCode, const QString& number) = 0;
};

// The query object of a company: runs a statement on the company tables with bound values.
class IQuery {
public:
    virtual ~IQuery() = default;
    // Runs the statement; :name placeholders take the values of params. Returns whether a row came.
    virtual bool open(const QString& sql, const QVariantMap& params = {}) = 0;
    virtual bool eof() const = 0;
    virtual void next() = 0;
    virtual QVariant field(const QString& name) const = 0;
    virtual void close() = 0;
};

// One line of a document.
class IFatKalem {
public:
    virtual ~IFatKalem() = default;
    virtual QString stokKodu() const = 0;
    virtual double miktar() const = 0;
    virtual void setMiktar(double v) = 0;
    virtual int depoKodu() const = 0;
    virtual void setDepoKodu(int v) = 0;
    // The net unit price and its currency rate/unit values computed by the document.
    virtual double fiyat() const = 0;
    virtual void setFiyat(double v) = 0;
    virtual double dovizFiyat() const = 0;
    virtual void setDovizFiyat(double v) = 0;
    virtual int fiyatTipi() const = 0;
    virtual void setFiyatTipi(int v) = 0;
    virtual double kdvOrani() const = 0;
    virtual void setKdvOrani(double v) = 0;
    // Discount rates 1 to 6.
    virtual double iskonto(int i) const = 0;
    virtual void setIskonto(int i, double v) = 0;
    virtual double brutFiyat() const = 0;
    virtual void setBrutFiyat(double v) = 0;
    // Values that the customer's conditions put on the line.
    virtual QString kosulKodu() const = 0;
    virtual void setKosulKodu(const QString& v) = 0;
    virtual double kosulIskonto() const = 0;
    virtual void setKosulIskonto(double v) = 0;
    virtual QString aciklama() const = 0;
    virtual void setAciklama(const QString& v) = 0;
    virtual QString projeKodu() const = 0;
    virtual void setProjeKodu(const QString& v) = 0;
    // The customer-order line a dispatch line delivers: the order's number and the line's counter.
    virtual void setSiparis(const QString& siparisNo, int siparisSira) = 0;
    // The line's due date and due days.
    virtual void setVade(const QDate& tarih, int gun) = 0;
};

// The header of a document.
struct FaturaUst {
    QString belgeNo;
    QString cariKod;
    QDate tarih, siparisTarihi, fiiliTarih, vadeTarihi, teslimTarihi;
    bool kdvDahil = false;
    bool kosulsuz = false; // the switch set when the customer's conditions are not applied
    QString plasiyerKodu;
    QString referans; // the program's order number
    QString bakiyeTakibi;
    QString sevkTipi;
    QString aciklama1, aciklama2, aciklama3;
    QString siparisVeren;
    QString nakliyeNotu;
    double nakliyeTutar = 0;
    QString projeKodu;
    int secenek1 = 0;
    // The order's general discount rates in percent, taken one after another from the total after the
    // line discounts, so that the document's totals are the order's.
    std::array<double, 3> genelIskonto{};
    // The extra descriptions 1 to 14 copied from the delivered order; when set they replace the
    // fields above in the extra header record.
    std::optional<std::array<QString, 14>> ekAciklama;
};

// A document of one kind.
class IFatura {
public:
    virtual ~IFatura() = default;
    virtual int belgeTipi() const = 0;
    virtual FaturaUst& ust() = 0;
    // The customer's conditions (the two header operations of the conditions path).
    virtual void kosulHesapla() = 0;
    virtual void kosulUygula() = 0;
    virtual IFatKalem* kalemYeni(const QString& stokKodu) = 0;
    virtual int kalemSayisi() const = 0;
    // A line as the document computed it; the conditional list holds it with conditions applied.
    virtual IFatKalem* kalem(int index) = 0;
    virtual IFatKalem* kosulluKalem(int index) = 0;
    // Saves header and lines; afterwards ust().belgeNo holds the saved number.
    virtual void kayitYeni() = 0;
};

// The values a company is opened with.
struct SirketAyarlari {
    int vtTipi = 0;
    QString vtAdi;       // the transfer company's database
    QString vtKullanici; // the ERP database login (setting, "FWOSHWLA" by default)
    QString vtSifre;     // empty
    QString netsisKullanici;
    QString netsisSifre;
    int subeKodu = 0;
};

class ISirket {
public:
    virtual ~ISirket() = default;
    virtual std::unique_ptr<IFatura> yeniFatura(int belgeTipi) = 0;
    // The next free number of a series for a document kind.
    virtual QString yeniNumara(int belgeTipi, const QString& seri) = 0;
    // Looks a document of a kind up by its reference (the program's order number); empty when none.
    virtual QString referansBelgeNo(int belgeTipi, const QString& referans) = 0;
    virtual std::unique_ptr<IQuery> sorgu() = 0;
    virtual IPrintService* printService() = 0;
    virtual void close() = 0;
};

class IKernel {
public:
    virtual ~IKernel() = default;
    // Opens a company; throws ErpError on a wrong user/password or an unknown company.
    virtual std::unique_ptr<ISirket> yeniSirket(const SirketAyarlari& ayar) = 0;
    virtual void release() = 0;
};

} // namespace netsis
