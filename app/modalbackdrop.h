#pragma once

#include "core/ui/arkaplan.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace app {

// ModalBegin/ModalEnd: darkens the screen behind every modal window while the installation wants
// it. It watches the whole application, so dialogs of every module are covered, and counts nested
// modal windows so the backdrop goes only when the last one closes.
class ModalBackdrop : public QObject {
    Q_OBJECT
public:
    ModalBackdrop(core::ui::TFormArkaplan* backdrop, QWidget* mainWindow, std::function<bool()> enabled,
                  QObject* parent = nullptr);

    void install();
    void ModalBegin();
    void ModalEnd();
    int depth() const { return m_depth; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<core::ui::TFormArkaplan> m_backdrop;
    QPointer<QWidget> m_mainWindow;
    std::function<bool()> m_enabled;
    int m_depth = 0;
};

} // namespace app
