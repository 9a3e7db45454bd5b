/*
 * Holds the program's database connections and the login exchange with the server.
 * KullaniciGirisTest opens the program connection under an application name built from the user
 * code, terminal and version. It then calls ap_LoginKontrolNew and copies the row into the shared
 * TProgramUser and LoginState through readLoginRow; YetkiYukle later reads a customer's
 * permissions. dbSirket and dbNetsis hand out the named program and ERP connections, and the ERP
 * one is opened on first use. Properties, user and state are held by reference and written in
 * place.
 */
#include "datalistemodul.h"

#include "programsettingsloader.h"

#include "core/ciphers.h"
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/db/dberror.h"
#include "core/prompts.h"
#include "core/utilities.h"

#include <QCoreApplication>

namespace login {

using core::db::Call;

TDataListeModul::TDataListeModul(core::TProperties& properties, TProgramUser& user, LoginState& state,
                                 QObject* parent)
    : QObject(parent)
    , m_properties(properties)
    , m_user(user)
    , m_state(state)
    , m_computerInfo(ComputerInfo::read()) {
    setObjectName(QStringLiteral("DataListeModul"));
    // The link is given a function that reads the service host from m_properties, not a host value
    // fixed at construction.
    m_link.setHost([this] { return m_properties.GetServisHost(); });
}

// Both named connections and the link are closed when the module is destroyed.
TDataListeModul::~TDataListeModul() {
    closeConnections();
}

core::db::ConnectionSettings TDataListeModul::programSettings(const QString& applicationName) const {
    return core::db::ConnectionSettings::fromProperties(m_properties, applicationName);
}

QSqlDatabase TDataListeModul::dbSirket() const {
    // Looks the named connection up without opening it, so the result may be invalid or closed
    // before a login has opened it.
    return QSqlDatabase::database(core::db::kProgramConnection, false);
}

QSqlDatabase TDataListeModul::dbNetsis() {
    const QSqlDatabase program = dbSirket();
    if (core::db::backendOf(program) == core::db::Backend::Embedded)
        return program; // the ERP file is attached to the program connection
    // An ERP connection that is already open is reused; otherwise one is opened below under
    // kErpConnection and found here next time.
    QSqlDatabase erp = QSqlDatabase::database(core::db::kErpConnection, false);
    if (erp.isValid() && erp.isOpen())
        return erp;
    // The login comes from the server settings, the password deciphered only here and never shown:
    // a failed connection's message names the host and database alone.
    const std::optional<core::db::ErpLogin> login = ReadErpLogin(program, m_user);
    // When no login exists for this user, a settings DbError is thrown instead of returning an
    // unusable connection.
    if (!login)
        throw core::db::DbError(core::db::DbError::Kind::Settings,
                                QStringLiteral("Netsis veritabanı bilgileri bu kullanıcı için okunamadı."));
    return core::db::openConnection(programSettings(m_applicationName).forErp(*login),
                                    core::db::kErpConnection);
}

bool TDataListeModul::isProgramConnectionOpen() const {
    // contains is checked first, so no connection is looked up by a name that was never added.
    return QSqlDatabase::contains(core::db::kProgramConnection) && dbSirket().isOpen();
}

void TDataListeModul::closeConnections() {
    m_link.disconnectLink();
    // Only connections that were added are closed, so calling this before login or twice is
    // harmless.
    for (const QString& name : {core::db::kProgramConnection, core::db::kErpConnection}) {
        if (QSqlDatabase::contains(name))
            core::db::closeConnection(name);
    }
}

int TDataListeModul::KullaniciGirisTest(const QString& kullaniciKodu, const QString& kullaniciSifre,
                                        int girisSekli, bool kontrol) {
    // A workstation set up for one user code takes no other, and says so before any network traffic.
    if (!kontrol && !m_user.KullaniciKodu.isEmpty() &&
        kullaniciKodu.compare(m_user.KullaniciKodu, Qt::CaseInsensitive) != 0)
        return KullaniciReddedildi;

    // With PYXHost unset, the service host's port must answer first; otherwise the login stops
    // with AnaMakinaYok and no database work is done.
    if (!m_properties.PYXHost && !core::PortOpen(m_properties.GetServisHost(), m_properties.GetPort()))
        return AnaMakinaYok;

    // The application name stored here is reused by programSettings in dbNetsis and
    // BaglantiKontrol, so those connections open under the same identity.
    m_applicationName = identityLine(kullaniciKodu, m_user.TerninalNo, core::programVersion());
    m_properties.KDatabase = m_properties.plainDatabase();

    try {
        // An earlier program connection is closed so the new one opens under the new application
        // name. Pending non-input events are handled before the blocking open.
        if (QSqlDatabase::contains(core::db::kProgramConnection))
            core::db::closeConnection(core::db::kProgramConnection);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        core::db::openConnection(programSettings(m_applicationName), core::db::kProgramConnection);
    } catch (const core::db::DbError&) {
        return VeritabaniAcilamadi;
    }

    // The public address is looked up only when a lookup address is configured; otherwise an empty
    // string is sent as WANIP.
    const QString publicIp =
        m_properties.PublicIpUrl.isEmpty() ? QString() : core::GetPublicIp(m_properties.PublicIpUrl);
    Call call(dbSirket(), QStringLiteral("EXEC ap_LoginKontrolNew :GIRISKODU,:PASS,:TERMINALNO,:ISPLASIYER,"
                                         ":ISKONTROL,:WANIP,:LANIP"));
    // The password is sent as its MD5 hex digest. ISPLASIYER is true only for a salesman login.
    call.bind(QStringLiteral("GIRISKODU"), kullaniciKodu)
        .bind(QStringLiteral("PASS"), core::Md5Hex(kullaniciSifre))
        .bind(QStringLiteral("TERMINALNO"), m_user.TerninalNo)
        .bind(QStringLiteral("ISPLASIYER"), girisSekli == PlasiyerGirisi)
        .bind(QStringLiteral("ISKONTROL"), kontrol)
        .bind(QStringLiteral("WANIP"), publicIp)
        .bind(QStringLiteral("LANIP"), m_computerInfo.localIp)
        .open();
    // With no row, the result is TerminalYok and the user object keeps what it had.
    if (call.recordCount() <= 0)
        return TerminalYok;
    readLoginRow(call, girisSekli, kullaniciKodu);
    // The row is copied into the user before SONUC is returned, so the user fields change even
    // when SONUC refuses the login.
    return call.field(QStringLiteral("SONUC")).asInteger();
}

void TDataListeModul::readLoginRow(const Call& row, int girisSekli, const QString& kullaniciKodu) {
    auto text = [&row](const char* column) { return row.field(QLatin1String(column)).asString(); };
    auto flag = [&row](const char* column) { return row.field(QLatin1String(column)).asBoolean(); };

    // A customer login sets type 0 and Plasiyermi H and clears the salesman code. A salesman login
    // sets E, uses the login code as salesman code and fixes the terminal at 1.
    const bool customer = girisSekli == MusteriGirisi;
    if (customer) {
        m_user.KullaniciTipi = 0;
        m_user.Plasiyermi = QStringLiteral("H");
        m_user.PlasiyerKodu.clear();
        m_user.Durumu = text("CARIDURUM");
        m_user.CepIsk = false;
        m_user.KargoLimitAktif = flag("IS_KARGOLIMIT");
    } else {
        m_user.KullaniciTipi = row.field(QStringLiteral("KULLANICITIPI")).asInteger();
        m_user.Plasiyermi = QStringLiteral("E");
        m_user.PlasiyerKodu = kullaniciKodu;
        m_user.TerninalNo = 1;
        m_user.CepIsk = flag("ISK_ISACTIVE");
        m_user.CepIskKisit = flag("ISKKISIT_ISACTIVE");
        m_user.TicarisetUser = text("NETSISADI");
        // The ERP password is stored after Decode64 of the NETSISFIFRE column.
        m_user.TicarisetPassword = core::Decode64(text("NETSISFIFRE"));
        const QString restriction = text("PLSKISIT");
        // A non-empty restriction is appended to the list rather than replacing it, so lines from
        // earlier logins in the same run stay.
        if (!restriction.isEmpty())
            m_user.PlasiyerCariKisit << restriction;
        m_user.SiparisMessage = flag("SIPARIS_MESSAGE");
        m_user.PosMessage = flag("POS_MESSAGE");
        m_user.IsOzelFiyat = flag("ISOZELFIYAT");
        m_user.SiparisGecebilme = true;
    }
    // These fields and the connection id are set for both login kinds.
    m_user.CariPlasiyerKodu = text("PLSKODU");
    m_user.bYedek = flag("BYEDEK");
    m_user.FYedek = row.field(QStringLiteral("FYEDEK")).asFloat();
    m_user.SYedek = text("SYEDEK");
    m_user.IadeYetki = text("IADEYETKI");
    m_state.fBaglantiID = row.field(QStringLiteral("BAGLANTIID")).asInteger();
}

TDataListeModul::Permissions TDataListeModul::YetkiYukle(const QString& cariKod, int terminalNo) {
    // Order taking and search default to allowed before the query. A customer without a permission
    // row therefore keeps both, and the returned Permissions has found left at its default.
    m_user.SiparisGecebilme = true;
    m_user.Aramayapsin = true;
    Permissions permissions;
    Call call(dbSirket(), QStringLiteral("EXEC ap_CariYetkiGetir :CARIKOD,:TERMINALNO"));
    call.bind(QStringLiteral("CARIKOD"), cariKod).bind(QStringLiteral("TERMINALNO"), terminalNo).open();
    if (call.recordCount() <= 0)
        return permissions;
    auto flag = [&call](const char* column) { return call.field(QLatin1String(column)).asBoolean(); };
    permissions.found = true;
    permissions.siparisGecme = flag("SIPARIS_GECME");
    permissions.aramaYapsin = flag("ARAMA_YAPSIN");
    permissions.hareketGorme = flag("HAREKET_GORME");
    permissions.yaslandirmaGorme = flag("YASLANDIRMA_GORME");
    permissions.posKullanim = flag("POS_KULLANIM");
    permissions.beklemEvrakGorme = flag("BEKLEMEVRAK_GORME");
    permissions.enCokSatanGorme = flag("ENCOKSATAN_GORME");
    permissions.repxpertGorme = flag("REPXPERT_GORME");
    permissions.resimGoster = flag("RESIM_GOSTER");
    permissions.muadilGoster = flag("MUADIL_GOSTER");
    permissions.miktarGosterme = flag("MIKTAR_GOSTERME");
    // Only these two permissions are copied into the user; the rest reach the caller only through
    // the returned struct.
    m_user.SiparisGecebilme = permissions.siparisGecme;
    m_user.Aramayapsin = permissions.aramaYapsin;
    return permissions;
}

// Reopens the program connection under the login's application name. On failure it shows a
// message, marks the login failed and emits connectionLost before returning false. On success with
// PYXHost unset, a link that is not connected is announced again.
bool TDataListeModul::BaglantiKontrol() {
    try {
        core::db::openConnection(programSettings(m_applicationName), core::db::kProgramConnection);
    } catch (const core::db::DbError&) {
        core::ShowMessageDialog(QStringLiteral("Ana Makina ile bağlantı koptu. Daha sonra tekrar deneyiniz"),
                                core::MessageAttention);
        m_state.loginSucceeded = false;
        Q_EMIT connectionLost();
        return false;
    }
    if (!m_properties.PYXHost && !m_link.isConnected())
        m_link.announce();
    return true;
}

core::db::ConnectionSettings TDataListeModul::BannerConnection() const {
    // The banner uses the program settings under its own application name, "banner".
    return programSettings(QStringLiteral("banner"));
}

void TDataListeModul::Logout(int connectionId) {
    // Does nothing without an open program connection, so a logout after a lost connection sends
    // no call.
    if (!isProgramConnectionOpen())
        return;
    Call(dbSirket(), QStringLiteral("exec ap_Logout :ID")).bind(QStringLiteral("ID"), connectionId).execute();
}

} // namespace login
