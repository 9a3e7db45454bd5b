#pragma once

#include "core/properties.h"

#include <QDialog>

namespace login::ui {

// "Port Kontrol": whether the supervision service and the database answer on the server's host.
class TfrmTransfer : public QDialog {
    Q_OBJECT
public:
    TfrmTransfer(const core::TProperties& properties, QWidget* parent = nullptr);

    bool servicePortOpen() const { return m_serviceOpen; }
    bool databasePortOpen() const { return m_databaseOpen; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void check();

    const core::TProperties& m_properties;
    bool m_serviceOpen = false;
    bool m_databaseOpen = false;
    bool m_checked = false;
};

} // namespace login::ui
