#pragma once

#include <QObject>
#include <QSqlError>
#include <QSqlTableModel>

namespace core {

// The editing state of a simple record-maintenance window, over a table model that keeps changes
// until they are saved: browsing, editing a row, inserting a row, or no table at all.
class RecordEditor : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit RecordEditor(QSqlTableModel* model, QObject* parent = nullptr);

    QSqlTableModel* model() const { return m_model; }
    State state() const { return m_state; }
    int recordCount() const { return m_model->rowCount(); }

    void setCurrentRow(int row);
    int currentRow() const { return m_currentRow; }

    // Each returns false, and changes nothing, when the state does not allow it or the database
    // refuses; lastError() then says why.
    bool insertRecord();
    bool post();
    bool cancel();
    bool deleteCurrent();
    QString lastError() const { return m_model->lastError().text(); }

Q_SIGNALS:
    void stateChanged(core::RecordEditor::State state);

private:
    void refreshState();

    QSqlTableModel* m_model;
    State m_state = State::Inactive;
    int m_currentRow = -1;
    int m_insertedRow = -1;
};

} // namespace core
