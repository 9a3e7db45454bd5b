#pragma once

#include "update/updaterun.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace update::ui {

// "Program Güncelleme": runs one update on its own once shown and shows where it is: the feed
// check, the download with a progress bar, the check of the package and the installation. "İptal"
// stops it with nothing installed; at the end it says what happened and "Kapat" closes it.
class WebUpdateWizard : public QDialog {
    Q_OBJECT
public:
    explicit WebUpdateWizard(UpdateRun& run, QWidget* parent = nullptr);

    bool installed() const { return m_run.installed(); }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showStage(UpdateRun::Stage stage);
    void showProgress(qint64 received, qint64 total);
    void showEnd(bool installed, const QString& message);

    UpdateRun& m_run;
    QList<QLabel*> m_steps;
    QProgressBar* m_progress;
    QLabel* m_received;
    QLabel* m_status;
    QPushButton* m_cancel;
    QPushButton* m_close;
    bool m_started = false;
    bool m_ended = false;
};

// Runs the wizard for this program (its folder, its version, the settings of its "Ayarlar.ini")
// and returns whether a new version was installed.
bool runUpdateWizard(const UpdateSettings& settings, const InstallTarget& target, QWidget* parent);

} // namespace update::ui
