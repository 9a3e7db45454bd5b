// The approval list's transfer into the embedded ERP on the catalogue of a million items:
//   - "Netsis'e Aktar" over 100 waiting orders of 20 lines each of one customer of the demo data (the
//     dealer login), by the staff login, without printing; documents per second of the whole batch,
//     and the time per document (median and 95th percentile).
// The orders are placed before each run outside the measured time, the way the client places them
// (a basket of 20 ticked lines, ap_SiparisKaydetDepo). Everything written is removed again: the ERP
// order documents by their numbers (header, lines, extra fields) with the series counter moved back,
// and the orders (they carry the note kMarker), so the cached server does not grow; lines the demo
// data had in the customer's basket are unticked while orders are placed and ticked again after.
#include "catalogue.h"
#include "core/db/call.h"
#include "core/db/connection.h"
#include "core/db/transaction.h"
#include "core/utilities.h"
#include "dealerbasket.h"
#include "netsis/embeddederp.h"
#include "netsis/transfer.h"
#include "orders/basket.h"
#include "server/demodata/demologins.h"
#include "testsupport/scriptedprompts.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

namespace db = core::db;
namespace logins = server::demodata::logins;

namespace {

const QString kConnection = QStringLiteral("bench_transfer");
const QString kMarker = QStringLiteral("bench_transfer");
const QString kCustomer = logins::kDealer;
constexpr int kOrders = 100;
constexpr int kLines = 20;

std::vector<QString> g_items;     // active items not in the customer's basket
std::vector<qint64> g_unticked;   // the demo basket's ticked lines, unticked while orders are placed
std::vector<double> g_batchMs;    // per run: the whole batch
std::vector<double> g_documentMs; // per document of every run
QString g_note;

QSqlDatabase connection() {
    return QSqlDatabase::database(kConnection, false);
}

// The ERP order documents made for the orders (found by their reference, the order number), each
// removed with its lines and extra fields; the series counter moves back over the numbers removed
// when it stands at the last of them (the documents of a run are the last ones of their series).
void removeDocuments(const std::vector<qint64>& siparisNolar) {
    struct Document {
        QString no;
        int sube;
    };
    std::vector<Document> documents;
    for (const qint64 siparisNo : siparisNolar) {
        db::Call find(connection(), QStringLiteral("SELECT FATIRS_NO, SUBE_KODU FROM TBLSIPAMAS "
                                                   "WHERE FTIRSIP = '6' AND ACIKLAMA = :R"));
        find.bind(QStringLiteral("R"), QString::number(siparisNo)).open();
        for (; !find.isEof(); find.next())
            documents.push_back({find.value(0).toString(), find.value(1).toInt()});
    }
    // Per branch and series: the lowest and highest counter removed.
    std::map<std::pair<int, QString>, std::pair<qint64, qint64>> ranges;
    db::Transaction transaction(connection());
    for (const Document& d : documents) {
        const QVariantMap key{{QStringLiteral("N"), d.no}, {QStringLiteral("S"), d.sube}};
        bench::execute(connection(),
                       QStringLiteral("DELETE FROM TBLSIPATRA WHERE FISNO = :N AND SUBE_KODU = :S AND "
                                      "STHAR_FTIRSIP = '6'"),
                       key);
        bench::execute(
            connection(),
            QStringLiteral("DELETE FROM TBLFATUEK WHERE FATIRSNO = :N AND SUBE_KODU = :S AND FKOD = '6'"),
            key);
        bench::execute(connection(),
                       QStringLiteral("DELETE FROM TBLSIPAMAS WHERE FATIRS_NO = :N AND SUBE_KODU = :S AND "
                                      "FTIRSIP = '6'"),
                       key);
        int digits = 0;
        while (digits < d.no.size() && !d.no.at(digits).isDigit())
            ++digits;
        bool ok = false;
        const qint64 counter = d.no.mid(digits).toLongLong(&ok);
        if (!ok)
            continue;
        const auto k = std::make_pair(d.sube, d.no.left(digits));
        auto it = ranges.find(k);
        if (it == ranges.end())
            ranges.emplace(k, std::make_pair(counter, counter));
        else
            it->second = {qMin(it->second.first, counter), qMax(it->second.second, counter)};
    }
    for (const auto& [k, range] : ranges)
        bench::execute(
            connection(),
            QStringLiteral("UPDATE TBLSERINO SET SON_NO = :LOW WHERE SUBE_KODU = :S AND BELGE_TIPI = :T "
                           "AND SERI = :SERI AND SON_NO = :HIGH"),
            {{QStringLiteral("LOW"), range.first - 1},
             {QStringLiteral("S"), k.first},
             {QStringLiteral("T"), netsis::SiparisBelgesi},
             {QStringLiteral("SERI"), k.second},
             {QStringLiteral("HIGH"), range.second}});
    transaction.commit();
}

void removeOrders(const std::vector<qint64>& siparisNolar) {
    removeDocuments(siparisNolar);
    db::Transaction transaction(connection());
    for (const qint64 number : siparisNolar) {
        const QVariantMap n{{QStringLiteral("N"), number}};
        bench::execute(connection(), QStringLiteral("DELETE FROM tb_siparisdetay WHERE siparis_no = :N"), n);
        bench::execute(connection(), QStringLiteral("DELETE FROM tb_siparis WHERE siparis_no = :N"), n);
    }
    transaction.commit();
}

// What an earlier run cut short left behind.
void removeLeftovers() {
    bench::removeMarkedLines(connection(), kMarker);
    db::Call orders(
        connection(),
        QStringLiteral("SELECT siparis_no FROM tb_siparis WHERE cari_kodu = :C AND siparis_not = :M"));
    orders.bind(QStringLiteral("C"), kCustomer).bind(QStringLiteral("M"), kMarker).open();
    std::vector<qint64> numbers;
    for (; !orders.isEof(); orders.next())
        numbers.push_back(orders.value(0).toLongLong());
    removeOrders(numbers);
}

void setTicks(int tick) {
    for (const qint64 key : g_unticked)
        bench::execute(connection(), QStringLiteral("UPDATE tb_sepet SET sp_onay = :T WHERE inckeyno = :K"),
                       {{QStringLiteral("T"), tick}, {QStringLiteral("K"), key}});
}

// One order of kLines ticked lines placed as the client places it; its number.
qint64 placeOrder(int first) {
    {
        db::Transaction transaction(connection());
        for (int i = 0; i < kLines; ++i)
            orders::yeniSatir(connection(),
                              bench::dealerLine(g_items[std::size_t((first + i) % int(g_items.size()))],
                                                1 + i % 5, kMarker),
                              bench::dealerWriter());
        transaction.commit();
    }
    const qint64 number = bench::placeDealerOrder(connection(), kMarker);
    bench::removeMarkedLines(connection(), kMarker);
    return number;
}

// The staff login as the login reads it: its ERP user and password from the user card.
login::TProgramUser staff() {
    login::TProgramUser user;
    user.KullaniciKodu = logins::kStaff;
    user.KullaniciTipi = 2;
    db::Call card(
        connection(),
        QStringLiteral("SELECT NETSISADI, NETSISFIFRE FROM TB_PLASIYER WHERE plasiyer_giris_kodu = :K"));
    card.bind(QStringLiteral("K"), logins::kStaff).open();
    if (card.isEof())
        throw std::runtime_error("no staff card");
    user.TicarisetUser = card.value(0).toString();
    user.TicarisetPassword = core::Decode64(card.value(1).toString());
    return user;
}

// The settings a transfer reads from the settings row.
netsis::TransferSettings transferSettings() {
    netsis::TransferSettings s;
    db::Call row(connection(), QStringLiteral("SELECT SERINO, vtsunucu_dbase FROM tb_ayarlar"));
    row.open();
    if (row.isEof())
        throw std::runtime_error("no settings row");
    s.seriNo = row.value(0).toString();
    s.aktarimSirketi = row.value(1).toString();
    s.sahip = kMarker;
    return s;
}

// Row counts of the tables a run writes, to show that a run leaves nothing behind.
QString footprint() {
    QStringList counts;
    for (const char* table :
         {"tb_siparis", "tb_siparisdetay", "tb_sepet", "TBLSIPAMAS", "TBLSIPATRA", "TBLFATUEK"})
        counts << QStringLiteral("%1 %2")
                      .arg(QLatin1String(table))
                      .arg(bench::scalar(connection(),
                                         QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
                               .toLongLong());
    counts << QStringLiteral("TBLSERINO %1")
                  .arg(bench::scalar(
                           connection(),
                           QStringLiteral("SELECT group_concat(SON_NO, '/') FROM (SELECT SON_NO FROM "
                                          "TBLSERINO ORDER BY SUBE_KODU, BELGE_TIPI, SERI)"))
                           .toString());
    return counts.join(QStringLiteral(", "));
}

void BM_Transfer(benchmark::State& state) {
    const login::TProgramUser user = staff();
    const netsis::TransferSettings settings = transferSettings();
    QSqlDatabase database = connection();
    static int next = 0;
    int transferred = 0, skipped = 0, documentLines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setTicks(0);
        std::vector<qint64> numbers;
        QList<int> selected;
        for (int i = 0; i < kOrders; ++i) {
            numbers.push_back(placeOrder(next));
            selected << int(numbers.back());
            next += kLines;
        }
        setTicks(1);
        testsupport::ScriptedPrompts prompts;
        prompts.answerQuestion(true);
        netsis::OrderTransfer transfer(
            database, [database] { return std::make_unique<netsis::EmbeddedKernel>(database); }, user,
            settings);
        std::vector<std::chrono::steady_clock::time_point> marks;
        marks.reserve(kOrders + 1);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const netsis::BatchResult result =
            netsis::transferOrders(transfer, selected, false /*no printing*/, [&marks](int, int) {
                marks.push_back(std::chrono::steady_clock::now());
                return true;
            });
        const double ms = bench::msSince(start);
        state.PauseTiming();
        transferred = result.transferred;
        skipped = result.skipped;
        for (std::size_t i = 1; i < marks.size(); ++i)
            g_documentMs.push_back(
                std::chrono::duration<double, std::milli>(marks[i] - marks[i - 1]).count());
        documentLines =
            bench::scalar(connection(),
                          QStringLiteral("SELECT COUNT(*) FROM TBLSIPATRA T JOIN TBLSIPAMAS M ON "
                                         "M.FATIRS_NO = T.FISNO AND M.SUBE_KODU = T.SUBE_KODU AND "
                                         "M.FTIRSIP = '6' WHERE T.STHAR_FTIRSIP = '6' AND M.ACIKLAMA = :R"),
                          {{QStringLiteral("R"), QString::number(numbers.front())}})
                .toInt();
        removeOrders(numbers);
        if (!result.asked || !result.error.isEmpty() || result.transferred != kOrders) {
            state.SkipWithError(qPrintable(QStringLiteral("transferred %1 of %2: %3")
                                               .arg(result.transferred)
                                               .arg(kOrders)
                                               .arg(result.error)));
            state.ResumeTiming();
            break;
        }
        state.ResumeTiming();
        g_batchMs.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["documents_per_s"] =
        benchmark::Counter(double(kOrders), benchmark::Counter::kIsIterationInvariantRate);
    g_note = QStringLiteral("%1 transferred, %2 skipped, %3 ERP lines in the first document")
                 .arg(transferred)
                 .arg(skipped)
                 .arg(documentLines);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // SIPARIS_BENCH_REPEAT: runs of the batch.
    const int repeat = bench::repetitions(3, 1);
    QString before;
    try {
        db::openConnection(bench::openCatalogue(), kConnection);
        removeLeftovers();
        before = footprint();
        db::Call basket(connection(),
                        QStringLiteral("SELECT inckeyno, sp_onay FROM tb_sepet WHERE cari_kodu = :C"));
        basket.bind(QStringLiteral("C"), kCustomer).open();
        for (; !basket.isEof(); basket.next())
            if (basket.value(1).toInt() != 0)
                g_unticked.push_back(basket.value(0).toLongLong());
        // Active items from the middle of the catalogue that the customer's basket does not hold.
        db::Call items(connection(),
                       QStringLiteral("SELECT STOK_KODU FROM TB_STOKSABIT S WHERE AKTIF = 1 AND NOT EXISTS "
                                      "(SELECT 1 FROM tb_sepet B WHERE B.cari_kodu = :C AND B.stok_kodu = "
                                      "S.STOK_KODU) ORDER BY rowid LIMIT 2000 OFFSET :N"));
        items.bind(QStringLiteral("C"), kCustomer).bind(QStringLiteral("N"), bench::kItemCount / 2).open();
        for (; !items.isEof(); items.next())
            g_items.push_back(items.value(0).toString());
        if (g_items.size() < std::size_t(kLines))
            throw std::runtime_error("too few active items");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "setup failed: %s\n", e.what());
        return 1;
    }

    bench::manualTiming(benchmark::RegisterBenchmark("BM_Transfer/100_orders_20_lines", BM_Transfer), repeat);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    setTicks(1);
    removeLeftovers();
    const QString after = footprint();

    std::fprintf(stderr, "\nCustomer %s, %d items, staff login %s, %d orders of %d lines per run:\n",
                 qPrintable(kCustomer), bench::kItemCount, qPrintable(logins::kStaff), kOrders, kLines);
    if (!g_batchMs.empty()) {
        const double perSecond = kOrders * 1000.0 / bench::median(g_batchMs);
        bench::printLine(
            QStringLiteral("  transfer of %1 orders: %2 documents/s (median batch %3 ms) [%4 runs]; %5")
                .arg(kOrders)
                .arg(perSecond, 0, 'f', 1)
                .arg(bench::median(g_batchMs), 0, 'f', 1)
                .arg(g_batchMs.size())
                .arg(g_note));
        bench::printLine(QStringLiteral("  ") +
                         bench::figureLine(QStringLiteral("transfer, per document"), g_documentMs, 0));
    }
    bench::printLine(before == after
                         ? QStringLiteral("  server clean afterwards: %1").arg(after)
                         : QStringLiteral("  SERVER CHANGED: before %1; after %2").arg(before, after));
    db::closeConnection(kConnection);
    return before == after ? 0 : 1;
}
