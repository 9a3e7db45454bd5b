/*
 * Turns a parsed line and the server's item matches into one row of the quick-order grid. of
 * copies the line and quantity and, for readable non-heading lines, stores the items and picks a
 * default: the first equivalent (MUADIL) item if there is one, else the only direct match when it
 * is on sale. choose records the pick and sets the tick from the item's warning. assess checks the
 * written result, heading, readability, chosen item and basket rules in that order, and returns
 * the state, reason text and quantity to write. stateText and matchText give the grid's words for
 * states and match kinds.
 */
#include "quickorderrow.h"

#include "orders/basket.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

namespace orders {

namespace {

// The eslesme value that marks an item as an equivalent replacement.
const QString kEquivalent = QStringLiteral("MUADIL");

// Turkish locale with the shortest digits, so 2.5 prints as "2,5" and 3.0 as "3".
QString number(double value) {
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace

QuickOrderRow QuickOrderRow::of(const QuickOrderLine& line, const QList<QuickOrderItem>& items) {
    QuickOrderRow row;
    row.line = line;
    row.quantity = line.quantity;
    // Headings and unreadable lines keep no items, so item() is null for them.
    if (!line.readable || line.header)
        return row;
    row.items = items;
    int found = 0, onSale = 0, firstEquivalent = -1;
    // Counts direct matches and how many of them are active; only the first equivalent's index is
    // kept.
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].eslesme == kEquivalent) {
            if (firstEquivalent < 0)
                firstEquivalent = i;
        } else {
            ++found;
            onSale += items[i].aktif ? 1 : 0;
        }
    }
    // An equivalent wins even over direct matches. With [inactive direct, MUADIL], index 1 is
    // chosen. With two active direct items nothing is chosen, and assess reports Choose.
    if (firstEquivalent >= 0)
        row.choose(firstEquivalent);
    else if (found == 1 && onSale == 1)
        row.choose(0);
    return row;
}

const QuickOrderItem* QuickOrderRow::item() const {
    // Bounds-checked, so an index left over from a different item list yields null rather than a
    // stale element.
    return chosen >= 0 && chosen < items.size() ? &items[chosen] : nullptr;
}

void QuickOrderRow::choose(int index) {
    // An out-of-range index clears the choice. Without an item the tick is false, and a non-blank
    // warning also leaves the row unticked.
    chosen = index >= 0 && index < items.size() ? index : -1;
    take = item() && item()->uyari.trimmed().isEmpty();
}

QuickOrderRow::Verdict QuickOrderRow::assess(bool completeBoxes) const {
    Verdict verdict;
    // A row already written reports Added, whatever its current item or rules would say.
    if (written) {
        verdict.state = QuickOrderState::Added;
        // For before 3 and after 5 this gives 2, and the text reads "3 + 2 = 5". A zero before
        // gives the shorter message.
        verdict.quantityToWrite = written->after - written->before;
        verdict.reason =
            written->before > 0
                ? QStringLiteral("Sepetteki satıra eklendi: %1 + %2 = %3.")
                      .arg(number(written->before), number(verdict.quantityToWrite), number(written->after))
                : QStringLiteral("Sepete eklendi: %1.").arg(number(written->after));
        return verdict;
    }
    if (line.header) {
        verdict.state = QuickOrderState::Heading;
        verdict.reason = line.note;
        return verdict;
    }
    if (!line.readable) {
        verdict.state = QuickOrderState::Unreadable;
        verdict.reason = line.note;
        return verdict;
    }
    const QuickOrderItem* taken = item();
    if (!taken) {
        bool onSale = false;
        for (const QuickOrderItem& candidate : items)
            onSale = onSale || candidate.aktif;
        // Items exist but none is active: the reason names the first item's stock code.
        if (items.isEmpty() || !onSale) {
            verdict.state = QuickOrderState::NotFound;
            verdict.reason = items.isEmpty()
                                 ? QStringLiteral("Bulunamadı.")
                                 : QStringLiteral("Satıştan kalkmış: %1.").arg(items.first().stokKodu);
        } else {
            verdict.state = QuickOrderState::Choose;
            verdict.reason = QStringLiteral("%1 ürün bulundu: birini seçiniz.").arg(items.size());
        }
        return verdict;
    }

    // Preset to Refused; it only sticks if one of the checks below sets a reason. The first
    // failing check in the chain gives the message.
    verdict.state = QuickOrderState::Refused;
    const rules::LineCheck check =
        rules::checkLine(quantity, taken->minSiparis, taken->koliAdedi, 0, 0, false);
    if (!taken->aktif)
        verdict.reason = QStringLiteral("Satıştan kalkmış.");
    else if (taken->listeFiyat == 0)
        verdict.reason =
            QStringLiteral("Fiyatı Sıfır olan ürün sipariş geçilemez. Bilgi almak için Telefonla arayınız.");
    else if (check.refusal == rules::Refusal::Quantity)
        verdict.reason = QStringLiteral("Miktar sıfırdan büyük olmalı.");
    else if (quantity != std::floor(quantity))
        verdict.reason = QStringLiteral("Miktar tam sayı olmalı.");
    else if (check.refusal == rules::Refusal::Minimum)
        verdict.reason = QStringLiteral("Sipariş miktarı minimum adedin katları olmak zorunda (minimum %1).")
                             .arg(taken->minSiparis);
    if (!verdict.reason.isEmpty())
        return verdict;

    verdict.quantityToWrite = quantity;
    QStringList notes;
    if (!line.note.isEmpty())
        notes << line.note;
    // Looks up the replaced stock code (yerine) among the items. If that item is found and
    // inactive the note says so; otherwise it says out of stock.
    if (taken->eslesme == kEquivalent) {
        const QuickOrderItem* original = nullptr;
        for (const QuickOrderItem& candidate : items)
            if (candidate.stokKodu == taken->yerine)
                original = &candidate;
        notes << QStringLiteral("Muadil: %1 yerine (%1 %2).")
                     .arg(taken->yerine, original && !original->aktif ? QStringLiteral("satıştan kalkmış")
                                                                      : QStringLiteral("stokta yok"));
    } else if (taken->eslesme != u"KOD") {
        notes << matchText(taken->eslesme) + QStringLiteral(" ile bulundu.");
    }
    if (check.asksForBox) {
        if (completeBoxes) {
            // With completeBoxes the quantity is raised by rules::boxRounded and the note shows
            // old → new. Without it the note only offers the box size.
            verdict.quantityToWrite = rules::boxRounded(quantity, taken->koliAdedi);
            notes << QStringLiteral("Koliye tamamlandı: %1 → %2.")
                         .arg(number(quantity), number(verdict.quantityToWrite));
        } else {
            notes << QStringLiteral("Koli %1 %2: koliye tamamlanabilir.")
                         .arg(taken->koliAdedi)
                         .arg(taken->birim);
        }
    }
    if (taken->sepetMiktar > 0)
        notes << QStringLiteral("Sepette %1 var: üstüne eklenir.").arg(number(taken->sepetMiktar));
    if (repeated)
        notes << QStringLiteral("Listede başka satırda da var: miktarlar toplanır.");
    if (!taken->uyari.trimmed().isEmpty())
        notes << QStringLiteral("Uyarı: %1").arg(taken->uyari.trimmed());
    // Ready needs the user's tick; an unticked row that passes every rule is Skipped and prompts
    // for the tick.
    verdict.state = take ? QuickOrderState::Ready : QuickOrderState::Skipped;
    if (!take)
        notes << QStringLiteral("Almak için işaretleyiniz.");
    verdict.reason = notes.join(u' ');
    return verdict;
}

QString stateText(QuickOrderState state) {
    switch (state) {
    case QuickOrderState::Unreadable:
        return QStringLiteral("Okunamadı");
    case QuickOrderState::Heading:
        return QStringLiteral("Başlık");
    case QuickOrderState::NotFound:
        return QStringLiteral("Bulunamadı");
    case QuickOrderState::Choose:
        return QStringLiteral("Seçim bekliyor");
    case QuickOrderState::Refused:
        return QStringLiteral("Kurala uymuyor");
    case QuickOrderState::Skipped:
        return QStringLiteral("Alınmayacak");
    case QuickOrderState::Ready:
        return QStringLiteral("Eklenecek");
    case QuickOrderState::Added:
        return QStringLiteral("Eklendi");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

QString matchText(const QString& eslesme) {
    if (eslesme == u"KOD")
        return QStringLiteral("Stok kodu");
    if (eslesme == u"ONCEKI")
        return QStringLiteral("Önceki kod");
    if (eslesme == u"URETICI")
        return QStringLiteral("Orijinal numara");
    if (eslesme == u"OEM")
        return QStringLiteral("OEM numarası");
    if (eslesme == u"MUADIL")
        return QStringLiteral("Muadil");
    // An unknown match kind is shown as the server sent it.
    return eslesme;
}

} // namespace orders
