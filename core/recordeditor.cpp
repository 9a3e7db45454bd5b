/*
 * Tracks the editing state of a record window over a QSqlTableModel held in manual-submit mode.
 * Every model signal that can change rows or data recomputes the state, and each action changes
 * the model and then recomputes it. stateChanged is emitted only when the state actually differs.
 */
#include "recordeditor.h"

#include <QSqlError>

namespace core {

RecordEditor::RecordEditor(QSqlTableModel* model, QObject* parent)
    : QObject(parent)
    , m_model(model) {
    // Edits stay in the model's cache until post() submits them, which is why isDirty() means
    // Edit.
    m_model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &RecordEditor::refreshState);
    connect(m_model, &QAbstractItemModel::modelReset, this, &RecordEditor::refreshState);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &RecordEditor::refreshState);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &RecordEditor::refreshState);
    refreshState();
}

void RecordEditor::setCurrentRow(int row) {
    m_currentRow = row;
}

void RecordEditor::refreshState() {
    // Checked in priority order: no table, a pending inserted row, unsaved changes, otherwise
    // Browse.
    State next = State::Browse;
    if (m_model->tableName().isEmpty())
        next = State::Inactive;
    else if (m_insertedRow >= 0)
        next = State::Insert;
    else if (m_model->isDirty())
        next = State::Edit;
    if (next != m_state) {
        m_state = next;
        Q_EMIT stateChanged(m_state);
    }
}

bool RecordEditor::insertRecord() {
    if (m_state != State::Browse)
        return false;
    const int row = m_model->rowCount();
    if (!m_model->insertRow(row))
        return false;
    m_insertedRow = row;
    m_currentRow = row;
    refreshState();
    return true;
}

bool RecordEditor::post() {
    if (m_state != State::Edit && m_state != State::Insert)
        return false;
    if (!m_model->submitAll())
        return false;
    m_insertedRow = -1;
    refreshState();
    return true;
}

bool RecordEditor::cancel() {
    if (m_state != State::Edit && m_state != State::Insert)
        return false;
    m_model->revertAll();
    m_insertedRow = -1;
    // revertAll drops an inserted row, so the current row is pulled back into range; on an empty
    // table it becomes -1.
    m_currentRow = std::min(m_currentRow, m_model->rowCount() - 1);
    refreshState();
    return true;
}

bool RecordEditor::deleteCurrent() {
    if (m_state != State::Browse || m_currentRow < 0 || m_currentRow >= m_model->rowCount())
        return false;
    // Deletion is submitted at once; if either step fails the removal is reverted so the row comes
    // back.
    if (!m_model->removeRow(m_currentRow) || !m_model->submitAll()) {
        m_model->revertAll();
        return false;
    }
    m_currentRow = std::min(m_currentRow, m_model->rowCount() - 1);
    refreshState();
    return true;
}

} // namespace core
