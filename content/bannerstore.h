#pragma once

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <atomic>

namespace content {

// The three places that rotate pictures: the two banners of the search page and the footer strip.
enum class BannerPosition { Left, Right, Footer };

// "L", "R" or, for the footer, empty.
QString positionCode(BannerPosition position);

// One picture of a position with what a double-click on it does.
struct BannerRow {
    int inckeyno = 0;
    QByteArray resim;
    QString aramaText; // quick-search text
    QString marka;     // brand criterion
    QString link;      // web address
    QString isLink;    // "A" runs a search, "W" opens the link, anything else does nothing

    bool runsSearch() const {
        return isLink == QStringLiteral("A") && !(aramaText.isEmpty() && marka.isEmpty());
    }
    bool opensLink() const { return isLink == QStringLiteral("W") && !link.isEmpty(); }
};

// How many pages of ten the loader asks for: one up to ten rows, otherwise rows / 10 + 1.
int bannerPageCount(int liveRows);

// Appends the pictures of a position as the server has them now, read page by page, to rows. Stops
// between pages when cancelled is set. Raises DbError; the rows read before the failure stay.
void loadBannerRows(const QSqlDatabase& db, BannerPosition position, const std::atomic_bool& cancelled,
                    QList<BannerRow>& rows);

} // namespace content
