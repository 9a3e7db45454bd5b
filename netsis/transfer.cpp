/*
 * Moves waiting sales orders from the program's tb_siparis table into the ERP as order documents,
 * one order at a time, and records each outcome back on the order row. transfer() reads the order
 * header, claims the row under the owner string in m_settings.sahip, opens a kernel and a company
 * through the injected factory, builds and saves the document with buildDocument(), then writes
 * the ERP number back with writeBack(). A Stage value tracks how far the save got. An error before
 * the save marks the order failed through fail(). An error during or after the save goes through
 * reconcileNow(), which asks the ERP for a document referencing the order number before deciding.
 * transferOrders() drives transfer() over a list and stops at the first ErpError or DbError.
 */
#include "transfer.h"

#include "printservice.h"

#include "core/db/call.h"
#include "core/db/dberror.h"
#include "core/inifile.h"
#include "core/programsettings.h"
#include "core/prompts.h"
#include "orders/orderdetail.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <QUuid>
#include <optional>

using core::db::Call;
using core::db::DbError;

namespace netsis {

// Replaces every "%s" in the UTF-8 pattern with text; a pattern without "%s" comes back unchanged
// and the text is lost.
QString fill(const char* pattern, const QString& text) {
    return QString::fromUtf8(pattern).replace(QStringLiteral("%s"), text);
}

// Prefers the message carried by the program's own error types over what(), so ErpError and
// DbError text keeps its wording when it is wrapped again.
QString textOf(const std::exception& e) {
    if (auto* erp = dynamic_cast<const ErpError*>(&e))
        return erp->text();
    if (auto* db = dynamic_cast<const DbError*>(&e))
        return db->message();
    // The program's own exceptions carry UTF-8 (std::runtime_error(QString::toStdString())).
    return QString::fromUtf8(e.what());
}

namespace {

// An ERP object the routine cannot go on without; an adapter may hand out none.
template <class T> T& required(T* object, const QString& what) {
    // A null object throws ErpError carrying what, stopping the caller like any other ERP error;
    // otherwise the caller gets a reference it can use without further checks.
    if (!object)
        throw ErpError(what);
    return *object;
}

} // namespace

// Takes the time from the database server rather than the local clock, so claim times written by
// different machines are compared on one clock. minusSeconds moves it back: with 600, a server
// time of 10:11:00 gives 10:01:00, formatted as yyyy-MM-dd HH:mm:ss.
QString serverNow(QSqlDatabase db, int minusSeconds) {
    Call c(db, QStringLiteral("SELECT GETDATE() AS T"));
    c.open();
    return c.field(QStringLiteral("T"))
        .asDateTime()
        .addSecs(-minusSeconds)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// An empty path, a failed load, a missing key or a value of only spaces all give kDefaultErpUser;
// a found value is returned trimmed.
QString erpUserSetting(const QString& iniPath) {
    core::IniFile ini(iniPath);
    if (!iniPath.isEmpty() && ini.load())
        if (const auto v = ini.value(QStringLiteral("Netsis"), QStringLiteral("User"));
            v && !v->trimmed().isEmpty())
            return v->trimmed();
    return QString::fromLatin1(kDefaultErpUser);
}

// The claim owner is built from the user code, host name and process id, e.g. "KOD@pc1:4312", so
// two copies of the program on one machine still claim under different owners.
TransferSettings TransferSettings::from(const core::ProgramSettings& settings, const QString& iniPath,
                                        const login::TProgramUser& user) {
    TransferSettings t;
    t.seriNo = settings.SeriNo;
    t.aktarimSirketi = settings.AktarimSirketi;
    t.erpKullanici = erpUserSetting(iniPath);
    t.kdvDahil = settings.KdvDahil;
    t.projeAktif = settings.ProjeAktif;
    t.projeKodu = settings.ProjeKodu;
    t.sahip = QStringLiteral("%1@%2:%3")
                  .arg(user.KullaniciKodu, QHostInfo::localHostName())
                  .arg(QCoreApplication::applicationPid());
    return t;
}

// A value outside the enum gives "?".
const char* pointName(TransferPoint point) {
    switch (point) {
    case TransferPoint::Claimed:
        return "claimed";
    case TransferPoint::CompanyOpened:
        return "company opened";
    case TransferPoint::NumberTaken:
        return "number taken";
    case TransferPoint::DocumentBuilt:
        return "document built";
    case TransferPoint::DocumentSaved:
        return "document saved";
    case TransferPoint::Printed:
        return "printed";
    }
    return "?";
}

QString orderHeaderQuery(bool withAddress) {
    return orders::orderHeaderQuery(withAddress);
}

// Every failure becomes one ErpError prefixed with kAyarYok. An empty factory or a null kernel
// throws an empty ErpError that the catch below rewraps, so it shows the prefix with no further
// text. Returns a non-null kernel or throws.
std::unique_ptr<IKernel> kernelCreate(const OrderTransfer::KernelFactory& factory) {
    try {
        if (!factory)
            throw ErpError(QString());
        auto kernel = factory();
        if (!kernel)
            throw ErpError(QString());
        return kernel;
    } catch (const std::exception& e) {
        throw ErpError(QString::fromUtf8(msg::kAyarYok) + textOf(e));
    }
}

// Both a thrown error and a null company become ErpError with kNetsisHata, so callers get a
// non-null company or an exception.
std::unique_ptr<ISirket> sirketCreate(IKernel& kernel, const TransferSettings& settings,
                                      const login::TProgramUser& user, int subeKodu) {
    SirketAyarlari ayar;
    ayar.vtTipi = 0;
    ayar.vtAdi = settings.aktarimSirketi;
    ayar.vtKullanici = settings.erpKullanici;
    ayar.netsisKullanici = user.TicarisetUser;
    ayar.netsisSifre = user.TicarisetPassword;
    ayar.subeKodu = subeKodu;
    std::unique_ptr<ISirket> sirket;
    try {
        sirket = kernel.yeniSirket(ayar);
    } catch (const std::exception& e) {
        throw ErpError(QString::fromUtf8(msg::kNetsisHata) + textOf(e));
    }
    if (!sirket)
        throw ErpError(QString::fromUtf8(msg::kNetsisHata) + QStringLiteral("Şirket açılamadı."));
    return sirket;
}

// Any error from the ERP becomes ErpError worded through kNumaraAlinamadi.
QString getFaturaNo(ISirket& sirket, const QString& seri) {
    try {
        return sirket.yeniNumara(SiparisBelgesi, seri);
    } catch (const std::exception& e) {
        throw ErpError(fill(msg::kNumaraAlinamadi, textOf(e)));
    }
}

// True only when the branch's TBLSFATUPRM row exists and C_YEDEK16 is 'E'. A missing row is false,
// and a NULL column reads as 'H', so it is also false.
bool kosulKontrol(ISirket& sirket, int subeKodu) {
    auto query = sirket.sorgu();
    IQuery& q = required(query.get(), QStringLiteral("Sorgu nesnesi oluşturulamadı."));
    q.open(QStringLiteral(
               "SELECT ISNULL(C_YEDEK16,'H') as C_YEDEK16 FROM TBLSFATUPRM WHERE SUBE_KODU = :SUBE_KODU"),
           {{QStringLiteral("SUBE_KODU"), subeKodu}});
    const bool e = !q.eof() && q.field(QStringLiteral("C_YEDEK16")).toString() == QStringLiteral("E");
    q.close();
    return e;
}

// Closing errors are swallowed so cleanup after another error cannot replace that error; the
// pointer is reset either way, and a null one is left alone.
void sirketClose(std::unique_ptr<ISirket>& sirket) {
    if (!sirket)
        return;
    try {
        sirket->close();
    } catch (...) {
    }
    sirket.reset();
}

void kernelClose(std::unique_ptr<IKernel>& kernel) {
    if (!kernel)
        return;
    // Moving the kernel out first leaves the caller's pointer empty even when release() throws, so
    // a second call, as in transfer()'s catch, is a no-op.
    std::unique_ptr<IKernel> k = std::move(kernel);
    try {
        k->release();
    } catch (const std::exception& e) {
        throw ErpError(QString::fromUtf8(msg::kNetopenXHata) + textOf(e));
    }
}

OrderTransfer::OrderTransfer(QSqlDatabase db, KernelFactory kernel, login::TProgramUser user,
                             TransferSettings settings)
    : m_db(db)
    , m_kernel(std::move(kernel))
    , m_user(std::move(user))
    , m_settings(std::move(settings)) {
    // User code plus a fresh UUID keeps owners distinct when the settings were not built by
    // TransferSettings::from.
    if (m_settings.sahip.isEmpty())
        m_settings.sahip = m_user.KullaniciKodu + u'@' + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Claims only a waiting ('H') order, unlocked if sadeceKilitsiz asks for that, whose claim is
// empty, ours, untimed or older than claimTimeoutSeconds. With 600 seconds, a claim stamped
// 10:00:00 blocks at 10:05:00 (ESKI 09:55:00) but is taken over at 10:11:00 (ESKI 10:01:00). True
// only when exactly one row changed.
bool OrderTransfer::claim(int siparisNo, bool sadeceKilitsiz) {
    Call c(m_db,
           QStringLiteral("UPDATE tb_siparis SET AKTARIM_SAHIBI = :SAHIP, AKTARIM_ZAMANI = :SIMDI "
                          "WHERE siparis_no = :NO AND onaylanmis = 'H' AND (:KILITSIZ = 0 OR kilitli = 'H') "
                          "AND (COALESCE(AKTARIM_SAHIBI, '') = '' OR AKTARIM_SAHIBI = :SAHIP "
                          "OR AKTARIM_ZAMANI IS NULL OR AKTARIM_ZAMANI < :ESKI)"));
    c.bind(QStringLiteral(":SAHIP"), m_settings.sahip).bind(QStringLiteral(":SIMDI"), serverNow(m_db));
    c.bind(QStringLiteral(":NO"), siparisNo).bind(QStringLiteral(":KILITSIZ"), sadeceKilitsiz ? 1 : 0);
    c.bind(QStringLiteral(":ESKI"), serverNow(m_db, m_settings.claimTimeoutSeconds));
    return c.execute() == 1;
}

// The onaylanmis <> 'E' condition makes a repeated write-back change nothing; the row count is not
// checked.
void OrderTransfer::writeBack(int siparisNo, const QString& belgeNo, const QString& yanit) {
    // The ERP document is the truth: whoever finds it writes its number back.
    Call c(m_db,
           QStringLiteral(
               "UPDATE tb_siparis SET siparis_yanit = :YANIT, onaylanmis = 'E', onay_tarih = GETDATE(), "
               "aktaran = :AKTARAN, entegre = 'E', entegre_no = :ENTEGRE_NO, HATAACK = '', "
               "AKTARIM_SAHIBI = NULL, AKTARIM_ZAMANI = NULL WHERE siparis_no = :NO AND onaylanmis <> 'E'"));
    c.bind(QStringLiteral(":YANIT"), yanit).bind(QStringLiteral(":AKTARAN"), m_user.KullaniciKodu);
    c.bind(QStringLiteral(":ENTEGRE_NO"), belgeNo).bind(QStringLiteral(":NO"), siparisNo);
    c.execute();
}

// Keeps the order waiting ('H') so it can be tried again, and touches only a row this owner still
// holds.
void OrderTransfer::releaseClaim(int siparisNo, const QString& text) {
    Call c(m_db, QStringLiteral("UPDATE tb_siparis SET HATAACK = :HATA, AKTARIM_SAHIBI = NULL, "
                                "AKTARIM_ZAMANI = NULL WHERE siparis_no = :NO AND onaylanmis = 'H' AND "
                                "AKTARIM_SAHIBI = :SAHIP"));
    c.bind(QStringLiteral(":HATA"), text).bind(QStringLiteral(":NO"), siparisNo);
    c.bind(QStringLiteral(":SAHIP"), m_settings.sahip).execute();
}

// Never returns. The thrown ErpError carries the text wrapped by kUyariMesaji, plus the marking
// error when that write failed.
void OrderTransfer::fail(int siparisNo, const QString& text) {
    QString shown = text;
    try {
        markFailed(siparisNo, text);
    } catch (const std::exception& e) {
        // The order keeps its claim and its waiting state; the user learns why it is not marked.
        shown += u'\n' + fill(msg::kHataYazilamadi, textOf(e));
    }
    throw ErpError(fill(msg::kUyariMesaji, shown));
}

// Settles an order after an error once the save has begun, and returns only a document number. The
// ERP lookup is unset when there is no company or it threw. Empty with saved false means no
// document, so fail() throws. A number is written back and returned. Everything else releases the
// claim and throws. That includes empty with saved true and a failed write-back.
QString OrderTransfer::reconcileNow(ISirket* sirket, int siparisNo, bool saved, const QString& yanit,
                                    const QString& text) {
    QString shown = text;
    std::optional<QString> belgeNo; // unset: the ERP could not be asked
    try {
        if (sirket)
            belgeNo = sirket->referansBelgeNo(SiparisBelgesi, QString::number(siparisNo));
    } catch (const std::exception& e) {
        shown += u'\n' + textOf(e);
    }
    if (belgeNo && belgeNo->isEmpty() && !saved)
        fail(siparisNo, text); // the ERP says the save did not happen: an ordinary failure
    if (belgeNo && !belgeNo->isEmpty()) {
        try {
            writeBack(siparisNo, *belgeNo, yanit);
            qWarning("Sipariş %d: belge kaydından sonra hata (%s); belge %s sipariş numarasıyla bulundu ve "
                     "işlendi.",
                     siparisNo, qPrintable(text), qPrintable(*belgeNo));
            return *belgeNo;
        } catch (const std::exception& e) {
            shown += u'\n' + textOf(e);
        }
    }
    // Whether the ERP holds the document cannot be settled now: the order stays waiting, and the next
    // attempt (by anyone, the claim being dropped) finds the document by the order number.
    shown += u'\n' + QString::fromUtf8(msg::kBelgeBekliyor);
    try {
        releaseClaim(siparisNo, text);
    } catch (const std::exception& e) {
        shown += u'\n' + fill(msg::kSahiplikBirakilamadi, textOf(e));
    }
    throw ErpError(fill(msg::kUyariMesaji, shown));
}

// Setting onaylanmis to 'X' takes the order out of the waiting state, so claim() no longer picks
// it up; only a waiting row this owner holds changes.
void OrderTransfer::markFailed(int siparisNo, const QString& text) {
    Call c(m_db,
           QStringLiteral("UPDATE tb_siparis SET onaylanmis = 'X', HATAACK = :HATA, AKTARIM_SAHIBI = NULL, "
                          "AKTARIM_ZAMANI = NULL WHERE siparis_no = :NO AND onaylanmis = 'H' AND "
                          "AKTARIM_SAHIBI = :SAHIP"));
    c.bind(QStringLiteral(":HATA"), text).bind(QStringLiteral(":NO"), siparisNo);
    c.bind(QStringLiteral(":SAHIP"), m_settings.sahip).execute();
}

std::unique_ptr<IFatura> OrderTransfer::buildDocument(ISirket& sirket, const Call& header, Call& lines,
                                                      int sube, const TransferRequest& request) const {
    auto h = [&](const char* column) { return header.field(QString::fromLatin1(column)); };
    // An explicit number wins. With none and otomatikNumara set, the ERP supplies one from the
    // request's series, or from the settings' series if that is empty; otherwise the number stays
    // empty.
    QString numara = request.belgeNo.trimmed();
    if (numara.isEmpty() && request.otomatikNumara)
        numara = getFaturaNo(sirket, request.seri.isEmpty() ? m_settings.seriNo : request.seri);
    reach(TransferPoint::NumberTaken);
    // Conditions apply only when the branch parameter and the order's ISKOSUL flag both say so;
    // this also decides which computed lines prices are read from.
    const bool kosul = kosulKontrol(sirket, sube) && h("ISKOSUL").asBoolean();

    auto document = sirket.yeniFatura(SiparisBelgesi);
    IFatura& fatura = required(document.get(), QStringLiteral("Belge oluşturulamadı."));
    FaturaUst& ust = fatura.ust();
    ust.secenek1 = 0;
    ust.belgeNo = numara;
    ust.cariKod = h("kayit_carikodu").asString();
    // One day fills all five dates, and an invalid request date means today.
    const QDate gun = request.tarih.isValid() ? request.tarih : QDate::currentDate();
    ust.tarih = ust.siparisTarihi = ust.fiiliTarih = ust.vadeTarihi = ust.teslimTarihi = gun;
    ust.kdvDahil = m_settings.kdvDahil;
    ust.genelIskonto = {h("genel_isk1o").asFloat(), h("genel_isk2o").asFloat(), h("genel_isk3o").asFloat()};
    const QString kartPlasiyer = h("kart_plasiyer_kodu").asString();
    if (kosul) {
        fatura.kosulHesapla();
        fatura.kosulUygula();
    } else {
        ust.kosulsuz = true;
        ust.plasiyerKodu = kartPlasiyer;
    }
    ust.plasiyerKodu = kartPlasiyer;
    ust.referans = QString::number(request.siparisNo);
    ust.bakiyeTakibi = h("SEVKTIPI").asString();
    ust.sevkTipi = h("SEVKFIRMA").asString();
    const QString notu = h("siparis_not").asString();
    // A 250-character note splits into 100, 100 and 50 characters; anything past 300 characters is
    // dropped.
    ust.aciklama1 = notu.mid(0, 100);
    ust.aciklama2 = notu.mid(100, 100);
    ust.aciklama3 = notu.mid(200, 100);
    // The ordering party is the customer unless plasiyermi is 'E', in which case it is the
    // salesperson's code.
    ust.siparisVeren =
        h("plasiyermi").asString() != QStringLiteral("E") ? ust.cariKod : h("plasiyer_kodu").asString();
    if (h("ISNAKLIYE").asBoolean()) {
        ust.nakliyeNotu = QStringLiteral("NAKLİYE YAZILACAK");
        ust.nakliyeTutar = h("NAKLIYE_TUTAR").asFloat();
    }
    if (m_settings.projeAktif)
        ust.projeKodu = m_settings.projeKodu;

    const double carpan = h("CARICARPAN").asFloat();
    int i = 0;
    // i counts the rows read, and so gives the position of the document line read back for prices.
    for (lines.first(); !lines.isEof(); lines.next(), ++i) {
        auto l = [&](const char* column) { return lines.field(QString::fromLatin1(column)); };
        QString stok = l("STOK_KODU").asString();
        // Cuts the stock code at the first "_K", so "ABC_K2" becomes "ABC"; a code without it
        // stays whole.
        if (const int k = stok.indexOf(QStringLiteral("_K")); k >= 0)
            stok = stok.left(k);
        IFatKalem& kalem =
            required(fatura.kalemYeni(stok), QStringLiteral("Kalem oluşturulamadı: %1").arg(stok));
        kalem.setMiktar(l("MIKTAR").asFloat());
        // Price type and prices come from the ERP's computed line, the conditional one when kosul
        // is set. The price is scaled by CARICARPAN, so 10.00 with a multiplier of 1.2 gives
        // 12.00.
        IFatKalem& hesap = required(kosul ? fatura.kosulluKalem(i) : fatura.kalem(i),
                                    QStringLiteral("Belgenin %1. kalemi okunamadı: %2").arg(i + 1).arg(stok));
        kalem.setDepoKodu(l("DEPO_KODU").asInteger());
        kalem.setFiyatTipi(hesap.fiyatTipi());
        kalem.setDovizFiyat(hesap.dovizFiyat());
        kalem.setFiyat(hesap.fiyat() * carpan);
        kalem.setKdvOrani(l("KDV_ORANI").asFloat());
        for (int d = 1; d <= 6; ++d)
            kalem.setIskonto(d, lines.field(QStringLiteral("isk%1").arg(d)).asFloat());
        kalem.setBrutFiyat(l("brutfiyat").asFloat());
        if (kosul) {
            kalem.setKosulKodu(hesap.kosulKodu());
            kalem.setKosulIskonto(hesap.kosulIskonto());
        }
        kalem.setAciklama(l("sp_not").asString());
        if (m_settings.projeAktif)
            kalem.setProjeKodu(m_settings.projeKodu);
    }
    return document;
}

// Returns the outcome as constructed when the order is missing, not waiting, locked while only
// unlocked orders are wanted, or held by another claim. Otherwise it returns a transferred or
// reconciled outcome, or throws.
TransferOutcome OrderTransfer::transfer(const TransferRequest& request) {
    if (!m_kernel)
        throw ErpError(QString::fromUtf8(msg::kBaglantiYok));
    TransferOutcome outcome;
    const int no = request.siparisNo;
    // Errors from this query and from claim() leave unwrapped, as the database layer throws them,
    // before anything is claimed.
    Call header(m_db, orderHeaderQuery());
    header.bind(QStringLiteral(":siparis_no"), no).open();
    if (header.isEof())
        return outcome;
    auto h = [&](const char* column) { return header.field(QString::fromLatin1(column)); };
    outcome.cariKodu = h("cari_kodu").asString();
    // This check comes before claim() so that an order already handled or locked returns without a
    // write.
    if (h("onaylanmis").asString() != QStringLiteral("H") ||
        (request.sadeceKilitsiz && h("kilitli").asString() != QStringLiteral("H")))
        return outcome;
    if (!claim(no, request.sadeceKilitsiz))
        return outcome;

    std::unique_ptr<IKernel> kernel;
    std::unique_ptr<ISirket> sirket;
    const QString referans = QString::number(no);
    // How far the document got: once its save has begun the ERP may hold it, whatever was raised.
    enum class Stage { Building, Saving, Saved } stage = Stage::Building;
    // Set once the order row holds its final state, so later errors such as printing or closing
    // are not reported as a failed transfer.
    bool written = false;
    try {
        QString belgeNo;
        try {
            reach(TransferPoint::Claimed);
            Call lines(m_db, QStringLiteral("EXEC ap_SiparisDetayKalem :siparis_no"));
            lines.bind(QStringLiteral(":siparis_no"), no).open();

            kernel = kernelCreate(m_kernel);
            const int sube = h("SUBE_KODU").asInteger();
            sirket = sirketCreate(*kernel, m_settings, m_user, sube);
            reach(TransferPoint::CompanyOpened);

            // An earlier attempt may have saved the document and then failed before writing back.
            // Finding a document that references this order avoids a duplicate, and only the
            // write-back is done.
            belgeNo = sirket->referansBelgeNo(SiparisBelgesi, referans);
            if (!belgeNo.isEmpty()) {
                stage = Stage::Saved;
                outcome.status = TransferOutcome::Reconciled;
            } else {
                auto fatura = buildDocument(*sirket, header, lines, sube, request);
                reach(TransferPoint::DocumentBuilt);
                // Saving is set before kayitYeni() so that an error inside the save is reconciled
                // rather than marked failed.
                stage = Stage::Saving;
                fatura->kayitYeni();
                stage = Stage::Saved;
                belgeNo = fatura->ust().belgeNo;
                outcome.status = TransferOutcome::Transferred;
            }
            reach(TransferPoint::DocumentSaved);
            writeBack(no, belgeNo, request.yanit);
        } catch (const std::exception& e) {
            const QString text = textOf(e);
            // fail() throws, so only the Saving and Saved stages reach reconcileNow().
            if (stage == Stage::Building)
                fail(no, text);
            belgeNo = reconcileNow(sirket.get(), no, stage == Stage::Saved, request.yanit, text);
            // A save that threw but whose document the ERP holds still counts as transferred; a
            // document found at the start stays Reconciled.
            if (stage == Stage::Saving)
                outcome.status = TransferOutcome::Transferred;
        }
        written = true;
        outcome.belgeNo = belgeNo;

        if (request.yazdir) {
            // The company is open here, because reconcileNow() returns only after finding a number
            // through it.
            if (IPrintService* print = sirket->printService()) {
                if (belgeNo.isEmpty())
                    throw ErpError(
                        fill(msg::kSiparisBasilamadi, QStringLiteral("Belge numarası okunamadı.")));
                // SiparisBas shows its own printing errors: a failed print never undoes a transfer.
                print::SiparisBas(*print, outcome.cariKodu, belgeNo);
            }
        }
        reach(TransferPoint::Printed);
        // sirketClose swallows its own errors. A kernelClose error reaches the catch below and,
        // because the order is written, is reported through kUyariMesaji.
        sirketClose(sirket);
        kernelClose(kernel);
        return outcome;
    } catch (const std::exception& e) {
        // Closing again is a no-op if the success path already closed the company. Kernel close
        // errors are ignored so the original exception is the one reported.
        sirketClose(sirket);
        try {
            kernelClose(kernel);
        } catch (...) {
        }
        if (!written)
            throw; // fail() or reconcileNow() settled the order and worded the message
        throw ErpError(fill(msg::kUyariMesaji, textOf(e)));
    }
}

} // namespace netsis

namespace netsis {

// Shows a message and returns before confirmation when the list is empty or there is no kernel.
// Skipped outcomes are counted apart from all others, so reconciled orders count as transferred.
// The first ErpError or DbError is shown, stored in result.error and ends the batch; other
// exceptions propagate.
BatchResult transferOrders(OrderTransfer& transfer, const QList<int>& siparisNolar, bool yazdir,
                           const std::function<bool(int, int)>& progress) {
    BatchResult result;
    if (siparisNolar.isEmpty()) {
        core::ShowMessageDialog(QString::fromUtf8(msg::kSatirSecin), core::MessageAttention);
        return result;
    }
    if (!transfer.hasKernel()) {
        // Nothing is claimed or marked: without an ERP every order would only fail.
        result.error = QString::fromUtf8(msg::kBaglantiYok);
        core::ShowMessageDialog(result.error, core::MessageWarning);
        return result;
    }
    if (!core::AskQuestion(QString::fromUtf8(msg::kEminmisiniz)))
        return result;
    result.asked = true;
    const int total = int(siparisNolar.size());
    for (int i = 0; i < total; ++i) {
        // When progress returns false, the batch stops before the next order and the final
        // progress call is skipped; orders already done stay done.
        if (progress && !progress(i, total))
            return result;
        TransferRequest request;
        request.siparisNo = siparisNolar.at(i);
        request.yazdir = yazdir;
        try {
            const TransferOutcome outcome = transfer.transfer(request);
            if (outcome.status == TransferOutcome::Skipped)
                ++result.skipped;
            else
                ++result.transferred;
        } catch (const ErpError& e) {
            result.error = e.text();
            core::ShowMessageDialog(result.error, core::MessageWarning);
            break;
        } catch (const DbError& e) {
            // DbError text arrives unwrapped from transfer()'s header query and claim, so it gets
            // the same warning framing as ErpError messages.
            result.error = fill(msg::kUyariMesaji, e.message());
            core::ShowMessageDialog(result.error, core::MessageWarning);
            break;
        }
    }
    // Runs after the loop ends or breaks on an error. For 3 orders the calls are (0,3), (1,3),
    // (2,3), then (3,3).
    if (progress)
        progress(total, total);
    return result;
}

} // namespace netsis
