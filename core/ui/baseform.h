#pragma once

#include "core/recordeditor.h"

#include <QWidget>

class QToolButton;

namespace core::ui {

// The base of simple record-maintenance windows: the descendant's content in pnlBase and a grey
// button column "İşlemler" whose buttons follow the editing state of the record editor.
class TBaseForm : public QWidget {
    Q_OBJECT
public:
    explicit TBaseForm(QWidget* parent = nullptr);

    // The descendant's content area; it comes with a vertical layout.
    QWidget* pnlBase() const { return m_pnlBase; }
    // The window's records (qryKayit); not owned.
    void setRecordEditor(core::RecordEditor* editor);
    core::RecordEditor* recordEditor() const { return m_editor; }

protected:
    // The descendant's steps around the buttons: a false before-step stops the button silently.
    virtual bool beforePost() { return true; }
    virtual void afterPost() {}
    virtual bool beforeDelete() { return true; }
    virtual void afterDelete() {}
    virtual void afterCancel() {}

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateButtons();
    void btnEkleClick();
    void btnSILClick();
    void btnKAYDETClick();
    void btnVAZGECClick();
    void reportFailure();

    QWidget* m_pnlBase;
    QToolButton* m_btnEkle;
    QToolButton* m_btnSIL;
    QToolButton* m_btnKAYDET;
    QToolButton* m_btnVAZGEC;
    core::RecordEditor* m_editor = nullptr;
};

} // namespace core::ui
