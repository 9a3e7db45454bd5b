#include "generator.h"

#include "core/db/dberror.h"
#include "core/db/sqlitebackend.h"
#include "core/db/turkishtext.h"
#include "core/utilities.h"
#include "server/stockstates.h"
#include "sqlwriter.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QTime>
#include <sqlite3.h>

namespace server::demodata {

namespace {

// Loading a fresh file needs no journal: a failed fill leaves files that are thrown away anyway.
// restore() brings the previous modes back after a fill and checks that they came back; after a
// failed fill the destructor tries it without checking.
class BulkLoadMode {
public:
    // The synchronous level, cache size and both journal modes are read before anything changes,
    // so restore() can put back what the connection had.
    explicit BulkLoadMode(sqlite3* db)
        : m_db(db) {
        m_synchronous = scalar(db, QStringLiteral("PRAGMA main.synchronous"));
        m_cacheSize = scalar(db, QStringLiteral("PRAGMA cache_size"));
        m_mainJournal = journalMode(db, QStringLiteral("main"));
        m_erpJournal = journalMode(db, QStringLiteral("erp"));
        // A negative cache_size is a size in KiB, so -262144 asks for 256 MiB of page cache.
        execute(db, QStringLiteral("PRAGMA main.journal_mode = OFF; PRAGMA erp.journal_mode = OFF;"
                                   "PRAGMA main.synchronous = OFF; PRAGMA erp.synchronous = OFF;"
                                   "PRAGMA cache_size = -262144; PRAGMA temp_store = MEMORY;"));
    }
    // Reaches restore() only when the explicit call never happened, which is the case when the
    // fill threw; an error from restoring cannot then replace the fill's exception.
    ~BulkLoadMode() {
        if (m_restored)
            return;
        try {
            restore();
        } catch (const core::db::DbError&) {
            // The fill failed already; its error is the one the caller gets.
        }
    }
    // Copying is removed so that only one object restores a given connection's modes.
    BulkLoadMode(const BulkLoadMode&) = delete;
    BulkLoadMode& operator=(const BulkLoadMode&) = delete;

    void restore() {
        m_restored = true;
        setJournalMode(m_db, QStringLiteral("main"), m_mainJournal);
        setJournalMode(m_db, QStringLiteral("erp"), m_erpJournal);
        execute(m_db, QStringLiteral("PRAGMA main.synchronous = %1; PRAGMA erp.synchronous = %1;"
                                     "PRAGMA cache_size = %2;")
                          .arg(m_synchronous)
                          .arg(m_cacheSize));
    }

private:
    sqlite3* m_db;
    // Both defaults are overwritten in the constructor by the values read from the connection.
    std::int64_t m_synchronous = 1;
    std::int64_t m_cacheSize = -2000;
    QString m_mainJournal;
    QString m_erpJournal;
    bool m_restored = false;
};

} // namespace

// The lookup ignores case, so "erp.tblcahar" finds "erp.TBLCAHAR"; the first match wins, and a
// table that is not listed gives 0 rather than an error.
std::int64_t Summary::rows(const QString& table) const {
    for (const TableVolume& volume : tables)
        if (volume.table.compare(table, Qt::CaseInsensitive) == 0)
            return volume.rows;
    return 0;
}

// Adds up every listed table, including the erp.TBLSTOKBAKIYE entry that finish() appends.
std::int64_t Summary::totalRows() const {
    std::int64_t total = 0;
    for (const TableVolume& volume : tables)
        total += volume.rows;
    return total;
}

// Reduces text to its Turkish-aware plain Latin form and then drops everything that is neither a
// letter nor a digit, so spaces, dots, hyphens and slashes never take part in a match.
QString searchKey(const QString& text) {
    const QString plain = core::db::turkish::plainLatinKey(text);
    QString key;
    key.reserve(plain.size());
    for (const QChar c : plain)
        if (c.isLetter() || c.isDigit())
            key += c;
    return key;
}

// Builds one key per space-separated word and joins the keys with single spaces; runs of spaces
// are skipped, and a word whose key is empty, such as a lone "-", is left out, so "ABC - 12"
// yields two keys with one space between them.
QString searchWords(const QString& text) {
    QString words;
    words.reserve(text.size());
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString key = searchKey(word);
        if (key.isEmpty())
            continue;
        if (!words.isEmpty())
            words += u' ';
        words += key;
    }
    return words;
}

Summary fill(sqlite3* db, const Options& options, const Progress& progress) {
    if (options.itemCount < 1)
        throw core::db::DbError(core::db::DbError::Kind::Settings,
                                QStringLiteral("Örnek veri için en az bir stok kartı gerekir."));
    BulkLoadMode mode(db);
    Generator generator(db, options, progress);
    const Summary summary = generator.run();
    mode.restore();
    return summary;
}

// Takes the raw handle out of the Qt connection; both overloads then fill in the same way.
Summary fill(const QSqlDatabase& db, const Options& options, const Progress& progress) {
    return fill(core::db::sqlite::handle(db), options, progress);
}

// Without a date in the options the current day is used. The history starts on the first day of
// the month six months back, so any day in March gives the first of September of the year before.
// The exchange rates are fixed and are written into TB_DOVIZ.
Generator::Generator(sqlite3* db, const Options& options, const Progress& progress)
    : m_db(db)
    , m_options(options)
    , m_progress(progress)
    , m_today(options.today.isValid() ? options.today : QDate::currentDate()) {
    m_periodStart = QDate(m_today.year(), m_today.month(), 1).addMonths(-6);
    m_usd = 34.35;
    m_eur = 37.20;
}

Summary Generator::run() {
    QElapsedTimer timer;
    timer.start();
    // The percentage divides the finished step weights by this total and is capped at 99 until
    // run() reports 100 itself.
    m_totalWeight = 100;
    // The stock state summary is built once at the end, not item by item.
    server::suspendStockStateTriggers(m_db);
    settings();
    // This is set up after settings(), whose tables are not listed; deferred.restore() is called
    // only once every step that writes these tables has run.
    DeferredIndexes deferred(m_db, {"TB_STOKSABIT", "TB_STOKOEM", "TB_STOKARAC", "tb_siparisdetay",
                                    "erp.TBLSTSABIT", "erp.TBLSTHAR", "erp.TBLSIPATRA", "erp.TBLCAHAR"});
    // Later steps depend on this order: discounts() picks from the items of catalogue() and the
    // customers of people(), and stagedOrderLines() reads the order lines that orders() wrote.
    catalogue();
    complementaryGroups();
    campaigns();
    people();
    discounts();
    orders();
    payments();
    supplierDocuments();
    stockOpenings();
    stockHistory();
    pictureSets();
    documentSeries();
    stagedOrderLines();
    baskets();
    content();
    activityData();
    // One weight covers restoring the indexes and refreshing the stock states. programSettings()
    // announces no step of its own, so it is reported under this one too.
    beginStep(QStringLiteral("Dizinler oluşturuluyor"), 8);
    deferred.restore();
    // Stock states are rebuilt here in one pass, after the indexes are back, because their
    // triggers stayed suspended for the whole fill.
    server::refreshStockStates(m_db, true);
    programSettings();
    // invoiceDetails() reads the account history that accountHistory() has just written, so the
    // two must stay in this order.
    accountHistory();
    invoiceDetails();
    cardPayments();
    // finish() comes last so that its counts include every table written above.
    finish();
    m_summary.elapsedMs = timer.elapsed();
    // The only report of 100, since reportWithin() never goes above 99.
    if (m_progress)
        m_progress(100, QStringLiteral("Örnek veriler hazır"));
    return m_summary;
}

// The previous step's weight counts as done only when the next step begins, so the first call adds
// zero; a fraction of 0 always reaches the callback.
void Generator::beginStep(const QString& text, double weight) {
    m_doneWeight += m_stepWeight;
    m_stepWeight = weight;
    m_stepText = text;
    reportWithin(0);
}

void Generator::reportWithin(double fraction) {
    if (!m_progress)
        return;
    // With 40 done, a step weighing 8 and a fraction of 0.5, the percent is (40 + 4) * 100 / 100 =
    // 44.
    const int percent = std::min(99, int((m_doneWeight + m_stepWeight * fraction) * 100 / m_totalWeight));
    // Repeats of the same percent are dropped within a step, but each step's start is always
    // reported so that its text appears.
    if (percent == m_lastPercent && fraction > 0)
        return;
    m_lastPercent = percent;
    m_progress(percent, m_stepText);
}

// The row count passed in is ignored; the table is noted once, by exact name, with 0 rows, and
// finish() replaces the 0 with the real count.
void Generator::counted(const QString& table, std::int64_t) {
    for (const TableVolume& volume : m_summary.tables)
        if (volume.table == table)
            return;
    m_summary.tables.push_back({table, 0});
}

QString Generator::day(const QDate& date) const {
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

// The second of the day becomes the clock part, so 8 * 3600 gives "08:00:00"; QTime::addSecs wraps
// past midnight without moving the date.
QString Generator::stamp(const QDate& date, int secondOfDay) const {
    return date.toString(QStringLiteral("yyyy-MM-dd ")) +
           QTime(0, 0).addSecs(secondOfDay).toString(QStringLiteral("HH:mm:ss"));
}

// Branch codes 0 to 2 pair with ERP warehouses 1 to 3 and stock locations 0 to 2, the same mapping
// kWarehouses describes.
void Generator::settings() {
    beginStep(QStringLiteral("Program ayarları yazılıyor"), 1);
    Transaction tx(m_db);
    const QString now = stamp(m_today, 8 * 3600);

    Insert sube(m_db, "TB_SUBELER", {"SUBE_KODU", "DEPO_KODU", "SUBE_ADI", "SIRA"});
    sube.row("0", 1, "Merkez", 1);
    sube.row("1", 2, "İstanbul Şube", 2);
    sube.row("2", 3, "İzmir Şube", 3);
    counted(QStringLiteral("TB_SUBELER"), sube.rows());

    Insert konum(m_db, "TB_STOKKONUM", {"KONUM_NO", "DEPO_KODU", "ACIKLAMA"});
    konum.row(0, 1, "Merkez");
    konum.row(1, 2, "İstanbul");
    konum.row(2, 3, "İzmir");
    counted(QStringLiteral("TB_STOKKONUM"), konum.rows());

    Insert doviz(m_db, "TB_DOVIZ",
                 {"DOVIZ_ID", "DOVIZ_KODU", "DOVIZ_ACIKLAMA", "DOVIZ_DEGER", "GUNCELLEME_ZAMANI"});
    doviz.row(1, "USD", "Amerikan Doları", m_usd, now);
    doviz.row(2, "EUR", "Euro", m_eur, now);
    counted(QStringLiteral("TB_DOVIZ"), doviz.rows());

    Insert tablo(m_db, "TB_STOKTABLO", {"YIL", "SIRKET"});
    // One row per calendar year that the history touches, so a history starting in the previous
    // year writes two rows.
    for (int year = m_periodStart.year(); year <= m_today.year(); ++year)
        tablo.row(year, "TBLSTHAR");
    counted(QStringLiteral("TB_STOKTABLO"), tablo.rows());

    Insert sevk(m_db, "TB_SEVKTIPI",
                {"SEVK_TIPI", "SEVK_ACIKLAMA", "MUSTERI_GORUR", "PLASIYER_GORUR", "SIRA", "AKTIF"});
    sevk.row("KARGO", "Anlaşmalı Kargo", 1, 1, 1, 1);
    sevk.row("SERVIS", "Firma Aracı ile", 1, 1, 2, 1);
    sevk.row("GELAL", "Gel Al (Depodan Teslim)", 1, 1, 3, 1);
    sevk.row("AMBAR", "Ambar ile", 0, 1, 4, 1);
    sevk.row("OTOBUS", "Otobüs ile (kullanılmıyor)", 0, 0, 5, 0);
    counted(QStringLiteral("TB_SEVKTIPI"), sevk.rows());

    Insert banka(m_db, "TB_BANKA",
                 {"banka_adi", "subesi", "hesap_no", "iban_no", "aciklama", "SIRA", "AKTIF"});
    banka.row("Marmara Ticaret Bankası", "Ostim Şubesi (1245)", "6208451", "TR41 0041 2000 0124 5000 6208 45",
              "TL hesabı", 1, 1);
    banka.row("Ege Yatırım Bankası", "Ankara Kurumsal (0388)", "99125730", "TR07 0078 1003 8800 0099 1257 30",
              "TL hesabı", 2, 1);
    banka.row("Toros Kalkınma Bankası", "Kızılay Şubesi (0512)", "4411870",
              "TR58 0093 3051 2000 0044 1187 00", "EUR hesabı", 3, 1);
    banka.row("Anadolu Birlik Bankası", "Sincan Şubesi (0931)", "3019922", "TR22 0066 5093 1000 0030 1992 20",
              "Eski hesap", 4, 0);
    counted(QStringLiteral("TB_BANKA"), banka.rows());

    Insert prm(m_db, "erp.TBLSFATUPRM", {"SUBE_KODU", "C_YEDEK16"});
    prm.row(0, "E");
    prm.row(1, "E");
    prm.row(2, "H");
    counted(QStringLiteral("erp.TBLSFATUPRM"), prm.rows());
    tx.commit();
}

void Generator::programSettings() {
    // Written last: a program file with its settings row is a finished one.
    Transaction tx(m_db);
    Insert ayar(m_db, "tb_ayarlar",
                {"AYAR_ID",
                 "SERINO",
                 "VERSIYON",
                 "PRG_BASLIK",
                 "FIRMAUNVAN",
                 "MESAJBASLIK",
                 "DOVIZ_ISVISIBLE",
                 "ISIRSALIYE",
                 "ISSEPETSORGU",
                 "ISMINSIPARIS",
                 "IS_KARGOLIMIT",
                 "KARGO_LIMITTUTAR",
                 "YASLANDIRMA",
                 "VADE_UYARI",
                 "VADE_ALTLIMIT",
                 "VADE_GECMISGUN",
                 "VADE_MESAJ",
                 "ISKALEMNOT",
                 "MUADILVARYOK",
                 "PUAN_AKTIF",
                 "STOKBAKIYECOLON",
                 "STOKBAKIYECAPTION1",
                 "STOKBAKIYECAPTION2",
                 "STOKBAKIYECAPTION3",
                 "STOKBAKIYECAPTION4",
                 "ISKAMPANYA",
                 "KAMPANYA_ADRES",
                 "DUYURU_ADRES",
                 "IADEURL",
                 "ISKATALOG",
                 "KATALOG_NAME",
                 "PRG_BILGI",
                 "MUSTERIISIM",
                 "YURUYENYAZI",
                 "ALTBANNER",
                 "USTBANNER",
                 "FIYATSEKMESI",
                 "YAZIHIZI",
                 "SUBE_KODU",
                 "DEPO_KODU",
                 "SUBE_ADI",
                 "DEK_SERINO",
                 "WEBADRESI",
                 "BANNER_SURE",
                 "CEKSENET_BUGUN_UYARI",
                 "AYLIKBORC_GOSTER",
                 "MUHASEBEONAY",
                 "teccat_adres"});
    // Values pair with the column list above by position, so a new column needs its value at the
    // same place.
    ayar.row(1, kSeries, core::programVersion(), "Velmar Otomotiv Bayi Sipariş Sistemi",
             "Velmar Otomotiv Yedek Parça San. ve Tic. A.Ş.", "Velmar Otomotiv", 1, 1, 1, 1, 1, 2500.0, 1, 1,
             1000.0, 30, "Vadesi geçmiş borcunuz bulunmaktadır. Lütfen ödemenizi yapınız.", 1, 1, 1, 3,
             "Merkez", "İstanbul", "İzmir", "Depo 4", 1, "qrc:/content/pages/kampanya.html",
             "qrc:/content/pages/duyurular.html", "https://iade.velmar.com.tr/", 1, "Teknik Katalog",
             "Velmar Otomotiv Bayi Sipariş Sistemi - örnek veriler", "E", "E", "E", "E", "E", 100, "0", 1,
             "Merkez", kDispatchSeries, "https://www.velmar.com.tr/", 10, 1, 1, "H",
             "qrc:/content/pages/teknik-katalog.html");
    counted(QStringLiteral("tb_ayarlar"), ayar.rows());

    tx.commit();
}

// Each noted table is counted with count(*) now that all steps have run; the table names go into
// the SQL exactly as they were noted.
void Generator::finish() {
    beginStep(QStringLiteral("Kayıtlar sayılıyor"), 1.5);
    for (TableVolume& volume : m_summary.tables)
        volume.rows = scalar(m_db, QStringLiteral("SELECT count(*) FROM %1").arg(volume.table));
    // The balances come from the movements' triggers, not from the data itself.
    m_summary.tables.push_back({QStringLiteral("erp.TBLSTOKBAKIYE"),
                                scalar(m_db, QStringLiteral("SELECT count(*) FROM erp.TBLSTOKBAKIYE"))});
}

} // namespace server::demodata
