#pragma once

#include "core/db/resultset.h"

#include <QSqlDatabase>
#include <QSqlTableModel>
#include <QString>
#include <optional>

namespace catalog {

// One search word correction of tb_robot: the correct word and its wrong forms.
struct WordCorrection {
    int inckeyno = 0; // 0: not stored yet
    QString dogru;    // d_kelime
    QString yanlis;   // y_kelime
};

// The search word corrections (tb_robot) as staff maintain them. The quick search of the server reads
// the table on every search, so a saved correction counts from the next search on.
//
// Both words are stored folded: upper case with the Turkish letters reduced to plain ones, the same
// folding the quick-search keys get. The wrong forms in y_kelime are kept apart by blanks or commas;
// the search compares each word of the typed text with each wrong form as a whole word.
class WordCorrections {
public:
    enum class Outcome { Saved, Incomplete, Duplicate };

    explicit WordCorrections(QSqlDatabase db);

    // "Şanzıman" → "SANZIMAN"; the wrong forms keep their separators.
    static QString fold(const QString& text);

    // Every correction in the order of the correct word (the window's list).
    core::db::ResultSet list() const;
    std::optional<WordCorrection> find(const QString& dogru) const;
    std::optional<WordCorrection> byKey(int inckeyno) const;

    // Stores the folded words. A new record whose correct word is already stored replaces that
    // record's wrong forms; a stored record renamed to another record's word is refused (Duplicate).
    // An empty word or empty wrong forms write nothing (Incomplete). The key of a new record is set.
    Outcome save(WordCorrection& correction) const;
    void remove(int inckeyno) const;

    static QString duplicateMessage();

private:
    std::optional<WordCorrection> first(const QString& statement, const QString& name,
                                        const QVariant& value) const;

    QSqlDatabase m_db;
};

// The record being edited (qryKayit): tb_robot narrowed to one record by its key, so the base form's
// buttons drive it; rows are written through WordCorrections, with its folding and its refusals.
class WordCorrectionRecord : public QSqlTableModel {
    Q_OBJECT
public:
    explicit WordCorrectionRecord(QSqlDatabase db, QObject* parent = nullptr);

    // Re-points the record at the key (0: no record) and reads it.
    void showRecord(int inckeyno);

protected:
    bool insertRowIntoTable(const QSqlRecord& values) override;
    bool updateRowInTable(int row, const QSqlRecord& values) override;
    bool deleteRowFromTable(int row) override;

private:
    bool write(WordCorrection correction);

    WordCorrections m_store;
};

} // namespace catalog
