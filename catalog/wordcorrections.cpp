/*
 * Keeps the search word corrections of tb_robot, and lets a one-record table model edit them.
 * WordCorrections runs each statement through Call. save folds both words, then looks the correct
 * word up to merge or refuse, then inserts or updates. WordCorrectionRecord is filtered to one key
 * by showRecord. Its insert, update and delete overrides go through save and remove, and a refusal
 * or DbError becomes the model's lastError with false, so the model's submit fails with that
 * message.
 */
#include "wordcorrections.h"

#include "core/db/call.h"
#include "core/db/dberror.h"
#include "core/db/turkishtext.h"

#include <QSqlError>
#include <QSqlRecord>

namespace catalog {

using core::db::Call;

WordCorrections::WordCorrections(QSqlDatabase db)
    : m_db(std::move(db)) {}

QString WordCorrections::fold(const QString& text) {
    // Trimming first makes a word typed with surrounding blanks fold to the same stored key as the
    // bare word.
    return core::db::turkish::plainLatinKey(text.trimmed());
}

QString WordCorrections::duplicateMessage() {
    return QStringLiteral("Bu doğru kelime başka bir kayıtta var, aynı kelime ikinci kez kaydedilemez.");
}

core::db::ResultSet WordCorrections::list() const {
    Call call(m_db, QStringLiteral("select * from tb_robot order by d_kelime"));
    call.open();
    return call.takeResult();
}

std::optional<WordCorrection> WordCorrections::first(const QString& statement, const QString& name,
                                                     const QVariant& value) const {
    // Only the first row is read; isEof right after open means no record matched.
    Call call(m_db, statement);
    call.bind(name, value).open();
    if (call.isEof())
        return std::nullopt;
    return WordCorrection{int(call.value(QStringLiteral("inckeyno")).toInt()),
                          call.value(QStringLiteral("d_kelime")).toString(),
                          call.value(QStringLiteral("y_kelime")).toString()};
}

std::optional<WordCorrection> WordCorrections::find(const QString& dogru) const {
    // The typed word is folded here, so it is compared with the stored folded form.
    return first(QStringLiteral("select * from tb_robot where d_kelime=:d_kelime"),
                 QStringLiteral("d_kelime"), fold(dogru));
}

std::optional<WordCorrection> WordCorrections::byKey(int inckeyno) const {
    return first(QStringLiteral("select * from tb_robot where inckeyno=:inckeyno"),
                 QStringLiteral("inckeyno"), inckeyno);
}

WordCorrections::Outcome WordCorrections::save(WordCorrection& correction) const {
    // The folded words are written back into the caller's struct. A word of blanks folds to empty
    // and so counts as Incomplete.
    correction.dogru = fold(correction.dogru);
    correction.yanlis = fold(correction.yanlis);
    if (correction.dogru.isEmpty() || correction.yanlis.isEmpty())
        return Outcome::Incomplete;
    // Example: saving {0, "vites", …} while VITES is stored under key 7 takes key 7 and updates
    // that row. Saving key 5 renamed to VITES returns Duplicate.
    if (const auto stored = find(correction.dogru)) {
        if (correction.inckeyno != 0 && stored->inckeyno != correction.inckeyno)
            return Outcome::Duplicate;
        correction.inckeyno = stored->inckeyno;
    }
    if (correction.inckeyno == 0) {
        Call(m_db, QStringLiteral("insert into tb_robot (d_kelime, y_kelime) values (:d_kelime, :y_kelime)"))
            .bind(QStringLiteral("d_kelime"), correction.dogru)
            .bind(QStringLiteral("y_kelime"), correction.yanlis)
            .execute();
        // The new record's key is read back by looking up the correct word just written.
        correction.inckeyno = find(correction.dogru)->inckeyno;
    } else {
        Call(m_db, QStringLiteral(
                       "update tb_robot set d_kelime=:d_kelime, y_kelime=:y_kelime where inckeyno=:inckeyno"))
            .bind(QStringLiteral("d_kelime"), correction.dogru)
            .bind(QStringLiteral("y_kelime"), correction.yanlis)
            .bind(QStringLiteral("inckeyno"), correction.inckeyno)
            .execute();
    }
    return Outcome::Saved;
}

void WordCorrections::remove(int inckeyno) const {
    // The call is expected to raise a DbError on failure, which deleteRowFromTable turns into the
    // model's error.
    Call(m_db, QStringLiteral("delete from tb_robot where inckeyno=:inckeyno"))
        .bind(QStringLiteral("inckeyno"), inckeyno)
        .execute();
}

WordCorrectionRecord::WordCorrectionRecord(QSqlDatabase db, QObject* parent)
    : QSqlTableModel(parent, db)
    , m_store(db) {
    setTable(QStringLiteral("tb_robot"));
    // Key 0 marks no record, so the model starts with nothing shown.
    showRecord(0);
}

void WordCorrectionRecord::showRecord(int inckeyno) {
    // The key is a number of our own, never typed text.
    setFilter(QStringLiteral("inckeyno=%1").arg(inckeyno));
    // select() reads again under the new filter; unsubmitted edits of the model are dropped by it.
    select();
}

// The correction is a copy because save rewrites it with folded words and a key that the model
// does not need.
bool WordCorrectionRecord::write(WordCorrection correction) {
    try {
        switch (m_store.save(correction)) {
        case WordCorrections::Outcome::Saved:
            return true;
        case WordCorrections::Outcome::Incomplete:
            setLastError(
                QSqlError(QString(), QStringLiteral("Doğru kelime ve yanlış kelimeler girilmelidir.")));
            return false;
        case WordCorrections::Outcome::Duplicate:
            setLastError(QSqlError(QString(), WordCorrections::duplicateMessage()));
            return false;
        }
    } catch (const core::db::DbError& e) {
        setLastError(QSqlError(QString(), e.message()));
    }
    // Reached after a caught DbError, or if save gave a value outside the three cases.
    return false;
}

bool WordCorrectionRecord::insertRowIntoTable(const QSqlRecord& values) {
    // A row added through the model always goes in with key 0, so save either inserts it or merges
    // it into the record with the same correct word.
    return write({0, values.value(QStringLiteral("d_kelime")).toString(),
                  values.value(QStringLiteral("y_kelime")).toString()});
}

bool WordCorrectionRecord::updateRowInTable(int row, const QSqlRecord& values) {
    const QSqlRecord stored = record(row);
    const auto field = [&](const QString& name) {
        // A field the edit left alone is not generated, so its stored value is sent. A change of
        // only the wrong forms still carries the correct word, which save needs.
        return values.isGenerated(name) ? values.value(name).toString() : stored.value(name).toString();
    };
    // The key comes from the row as read, not from the edited values.
    return write({stored.value(QStringLiteral("inckeyno")).toInt(), field(QStringLiteral("d_kelime")),
                  field(QStringLiteral("y_kelime"))});
}

bool WordCorrectionRecord::deleteRowFromTable(int row) {
    try {
        // The key comes from the row as it was read from the table.
        m_store.remove(record(row).value(QStringLiteral("inckeyno")).toInt());
        return true;
    } catch (const core::db::DbError& e) {
        setLastError(QSqlError(QString(), e.message()));
        return false;
    }
}

} // namespace catalog
