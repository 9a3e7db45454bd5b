/*
 * Fills a two-level item model with a salesman's notices from ap_PlasiyerBildirim. The rows arrive
 * grouped by notice. A change of BILDIRIM_ID opens a new top row holding the title and the
 * description. Each row that has a stock code adds a read-only child line under the current
 * notice, with the quantity formatted and the stock state turned into its legend.
 */
#include "salesmannotices.h"

#include "catalog/stockcodes.h"
#include "core/db/call.h"
#include "core/displayformat.h"

namespace content {
namespace {

// Every cell is read-only. The default empty text fills the child line's title and description
// columns.
QStandardItem* cell(const QString& text = {}) {
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

// The legend of a stock state code ("Stok Var" for "1VAR"); an unknown code as it came.
QString stockStateText(const QString& code) {
    const catalog::StockState* state = catalog::stockState(code);
    return state ? QString::fromUtf8(state->legend) : code;
}

} // namespace

void loadSalesmanNotices(const QSqlDatabase& db, const QString& salesmanCode, QStandardItemModel& model) {
    core::db::Call call(db, QStringLiteral("EXEC ap_PlasiyerBildirim :PLASIYERKODU"));
    call.bind(QStringLiteral("PLASIYERKODU"), salesmanCode).open();
    // The model is cleared only after the call has opened. If the call fails, the previous
    // contents stay in place.
    model.clear();
    model.setHorizontalHeaderLabels({QStringLiteral("Başlık"), QStringLiteral("Açıklama"),
                                     QStringLiteral("Stok Kodu"), QStringLiteral("Stok Adı"),
                                     QStringLiteral("Cari Kodu"), QStringLiteral("Miktar"),
                                     QStringLiteral("Stok Durumu")});
    // lastNotice starts at -1, but notice also starts null, so the first row always opens a
    // notice, even when its id is -1.
    int lastNotice = -1;
    QStandardItem* notice = nullptr;
    for (; !call.isEof(); call.next()) {
        const int id = call.field(QStringLiteral("BILDIRIM_ID")).asInteger();
        // Only consecutive rows with the same BILDIRIM_ID are grouped. An id that reappears after
        // a different one opens a second top row.
        if (!notice || id != lastNotice) {
            lastNotice = id;
            notice = cell(call.field(QStringLiteral("BASLIK")).asString());
            model.appendRow({notice, cell(call.field(QStringLiteral("ACIKLAMA")).asString())});
        }
        const QString stokKodu = call.field(QStringLiteral("stok_kodu")).asString();
        // A notice row with an empty stock code still gets its top row but no child line, so a
        // notice without order lines shows alone.
        if (stokKodu.isEmpty())
            continue;
        auto* quantity = cell(
            core::formatNumber(call.field(QStringLiteral("miktar")).asFloat(), QStringLiteral(",0.;-,0.")));
        // The quantity cell is right-aligned like a number column, while every other cell keeps
        // the default alignment.
        quantity->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        notice->appendRow({cell(), cell(), cell(stokKodu),
                           cell(call.field(QStringLiteral("stok_adi")).asString()),
                           cell(call.field(QStringLiteral("CARI_KODU")).asString()), quantity,
                           cell(stockStateText(call.field(QStringLiteral("STOK_DURUM")).asString()))});
    }
}

} // namespace content
