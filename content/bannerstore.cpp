/*
 * Reads a position's live pictures from the server. It first counts the rows live now, then
 * derives a page count from that count. Next it calls the position's stored procedure once per
 * page and appends each row to the caller's list. The footer has its own table and procedure, and
 * the two banners share TB_BANNER, told apart by their code. Call errors pass out of
 * loadBannerRows with the rows read so far kept.
 */
#include "bannerstore.h"

#include "core/db/call.h"

namespace content {

QString positionCode(BannerPosition position) {
    switch (position) {
    case BannerPosition::Left:
        return QStringLiteral("L");
    case BannerPosition::Right:
        return QStringLiteral("R");
    case BannerPosition::Footer:
        break;
    }
    return {};
}

int bannerPageCount(int liveRows) {
    // Examples: 0 to 10 rows give 1 page, 11 give 2, 20 give 3, 25 give 3.
    return liveRows <= 10 ? 1 : liveRows / 10 + 1;
}

namespace {

int liveRowCount(const QSqlDatabase& db, BannerPosition position) {
    // A picture lives from its start time until the end of its end day.
    const QString live = QStringLiteral("WHERE BASLAMA_ZAMANI <=GETDATE() "
                                        "AND BITIS_ZAMANI>=DATEADD(dd, 0, DATEDIFF(dd, 0, GETDATE()))");
    // The footer is not filtered by KONUM; its position code is empty.
    if (position == BannerPosition::Footer)
        return core::db::Call(db, QStringLiteral("SELECT Count(*) FROM TB_FOOTER ") + live)
            .open()
            .field(0)
            .asInteger();
    return core::db::Call(db, QStringLiteral("SELECT Count(*) FROM TB_BANNER ") + live +
                                  QStringLiteral(" AND KONUM =:KONUM"))
        .bind(QStringLiteral("KONUM"), positionCode(position))
        .open()
        .field(0)
        .asInteger();
}

} // namespace

void loadBannerRows(const QSqlDatabase& db, BannerPosition position, const std::atomic_bool& cancelled,
                    QList<BannerRow>& rows) {
    const int count = liveRowCount(db, position);
    // With no live row nothing is called and rows stays as given.
    if (count <= 0)
        return;
    const int pages = bannerPageCount(count);
    // cancelled is checked only before a page, so a page already asked for is read to its end.
    for (int page = 0; page < pages && !cancelled; ++page) {
        core::db::Call call = position == BannerPosition::Footer
                                  ? core::db::Call(db, QStringLiteral("EXEC ap_GetFooterTr :IPOS"))
                                  : core::db::Call(db, QStringLiteral("EXEC ap_GetBannerTr :KONUM,:IPOS"));
        if (position != BannerPosition::Footer)
            call.bind(QStringLiteral("KONUM"), positionCode(position));
        // The page offset goes as IPOS: 0, 10 and 20 for pages 0, 1 and 2.
        call.bind(QStringLiteral("IPOS"), page * 10).open();
        for (; !call.isEof(); call.next()) {
            BannerRow row;
            row.inckeyno = call.field(QStringLiteral("INCKEYNO")).asInteger();
            row.resim = call.value(QStringLiteral("RESIM")).toByteArray();
            row.aramaText = call.field(QStringLiteral("ARAMATEXT")).asString();
            row.marka = call.field(QStringLiteral("MARKA")).asString();
            row.link = call.field(QStringLiteral("LINK")).asString();
            row.isLink = call.field(QStringLiteral("ISLINK")).asString();
            rows << row;
        }
    }
}

} // namespace content
