#pragma once

#include "login/datalistemodul.h"
#include "login/workstation.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace login::ui {

class TfrmPreloader;

// The login window. "Giriş" asks the server through the data module and reacts to its answer: the
// window stays open after a failed connection or a wrong password, closes for every other answer.
// Whatever happens, closing remembers the user code and the two boxes.
class TfrmGirisEkrani : public QDialog {
    Q_OBJECT
public:
    TfrmGirisEkrani(TDataListeModul& data, core::TProperties& properties, TProgramUser& user,
                    LoginState& state, TfrmPreloader* preloader, QWidget* parent = nullptr);

    // The workstation's set-up is missing or unreadable: the window must not be shown and the
    // program ends.
    bool hasWorkstationSetup() const { return m_setup.has_value(); }

    // A dealer's login makes its own account the current customer.
    void setCustomerLoader(std::function<void(const QString& code, int terminal)> loader) {
        m_loadCustomer = std::move(loader);
    }

    // "Giriş" first asks whether a newer program version is published; when there is one, the update
    // runs instead of the login and the window closes without a login (the program ends).
    struct UpdateCheck {
        std::function<bool()> newerVersion;
        std::function<void()> runUpdate;
    };
    void setUpdateCheck(UpdateCheck check) { m_updateCheck = std::move(check); }

    // The initial password every new account starts with; a login with it must change it.
    static inline const QString kInitialPassword = QStringLiteral("zuv");

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the window may close.
    bool tryLogin();
    void loadPicture();
    void lblPortKontrolClick();
    // Once per window: the remembered choices could not be written to "Ayarlar.ini".
    void tellLoginMemoryNotSaved();

    TDataListeModul& m_data;
    core::TProperties& m_properties;
    TProgramUser& m_user;
    LoginState& m_state;
    TfrmPreloader* m_preloader;
    std::optional<WorkstationSetup> m_setup;
    std::function<void(const QString&, int)> m_loadCustomer;
    UpdateCheck m_updateCheck;
    bool m_guardArmed = false;
    bool m_toldNotSaved = false;

    QLabel* m_imageLogo;
    QLabel* m_lblTerminal;
    QLineEdit* m_edtKullaniciKodu;
    QLineEdit* m_edtKullaniciSifre;
    QCheckBox* m_chkLocal;
    QCheckBox* m_chkSifre;
};

// Starts the remote-support program from the program's own folder (not the working folder, which a
// shortcut or another program may have set anywhere), without waiting; a missing program is passed
// over in silence.
void startRemoteSupport();
// The same from the given folder.
void startRemoteSupport(const QString& programFolder);

} // namespace login::ui
