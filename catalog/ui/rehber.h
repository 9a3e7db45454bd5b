#pragma once

#include "catalog/lookup.h"
#include "core/db/resultmodel.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QQueue>
#include <QSqlDatabase>
#include <QVariantMap>

class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;
class QWidget;

namespace catalog::ui {

// The lookup window: filter boxes on the left, one per field of the lookup, the found rows on the right.
// "Bul" (or Enter outside the grid) searches; "Tamam", a double-click or Enter in the grid takes the
// focused row's key; "İptal" or Escape closes with nothing chosen. Nothing is read before the first search.
class TBaseRehberForm : public QDialog {
    Q_OBJECT
public:
    explicit TBaseRehberForm(QWidget* parent = nullptr);

    // Built for one kind of lookup: title, source, key, filter fields, sort, focus and width.
    void setup(TRehberListType kind, const QSqlDatabase& db, const QStringList& restrictions = {});

    // Adds a filter field: its label and filter box in the filter panel and its column in the result grid.
    void TextEditCreate(const QString& AFieldName, const QString& AFieldCaption, int AFieldWidth,
                        const QString& format = {});
    // Appends restriction lines (each with its own leading "AND") to fKisit.
    void addRestriction(const QStringList& lines);
    // Values of named parameters (":NAME") that restriction lines use, bound like the filters.
    void addRestrictionValues(const QVariantMap& values);

    // Searches with the filter boxes' texts. A database error is raised to the caller; the window stays.
    void btnBulClick();
    // Takes the focused row and closes; nothing happens without a row.
    void btnTamamClick();
    void btnIptalClick();
    // "Excel'e Aktar" of the grid's context menu.
    void mnExcelClick();

    // The statement the next search runs (the filter boxes as they are now).
    RehberStatement searchStatement() const;

    QString TableName;
    QString ReturnField;
    QString SortField;
    QString FocusControlName;
    QString ReturnValue;

    const QString& fKisit() const { return m_kisit; }
    int fPos() const { return m_pos; }
    bool fSQL() const { return m_sql; }
    QTableView* grid() const { return m_grid; }
    const core::db::ResultModel& model() const { return *m_model; }
    QLineEdit* filterBox(const QString& fieldName) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuildModel();
    void applyColumnWidths();

    QSqlDatabase m_db;
    QString m_kisit;
    QVariantMap m_kisitValues;
    int m_pos = 0;
    bool m_sql = false; // a search has run and the grid shows its rows
    bool m_focusApplied = false;
    QList<RehberField> m_fields;
    QList<QLineEdit*> m_boxes;
    QWidget* m_filterPanel;
    QPushButton* m_btnBul;
    QPushButton* m_btnTamam;
    QPushButton* m_btnIptal;
    QTableView* m_grid;
    core::db::ResultModel* m_model;
};

// Opens a lookup and hands back the chosen key.
class TRehber {
public:
    // The lookup opens over `parent` (the active window when none) and reads the program connection
    // unless a connection is set.
    explicit TRehber(QWidget* parent = nullptr);
    void setDatabase(const QSqlDatabase& db) { m_db = db; }

    // Shows the lookup of `xRehber` modally, restricted by the lines of `sListKisit`, and returns the
    // chosen key, also in `result`; empty when cancelled. `bZorunlu` asks for nothing more: callers that
    // need a choice check the result themselves.
    // Restriction lines may name parameters whose values come in `kisitValues`.
    QString RehberCreate(TRehberListType xRehber, bool bZorunlu, QString& result,
                         const QStringList& sListKisit = {}, const QVariantMap& kisitValues = {});

private:
    QPointer<QWidget> m_parent;
    QSqlDatabase m_db;
};

// Answers lookups without showing them, for tests of the windows that open them. While one lives,
// RehberCreate records each request and hands back the next queued key (empty, as if cancelled,
// when none is queued). They nest: the newest one answers.
class ScriptedRehber {
public:
    struct Request {
        TRehberListType kind;
        QStringList restrictions;
    };

    ScriptedRehber();
    ~ScriptedRehber();
    ScriptedRehber(const ScriptedRehber&) = delete;
    ScriptedRehber& operator=(const ScriptedRehber&) = delete;

    void answer(const QString& key) { m_answers.enqueue(key); }
    const QList<Request>& requests() const { return m_requests; }

    // The scripted answer of the newest instance; false when no instance lives.
    static bool take(TRehberListType kind, const QStringList& restrictions, QString& key);

private:
    QQueue<QString> m_answers;
    QList<Request> m_requests;
    ScriptedRehber* m_previous;
};

} // namespace catalog::ui
