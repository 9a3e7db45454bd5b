#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

namespace app {

// One running copy per program file: the first instance holds a lock named after the executable's
// full path and listens on a local socket of the same name; a second start from the same folder
// asks the first to come to the front and ends. A copy in another folder is another program.
//
// The lock records the holder's process id, so a crashed first instance never blocks later starts:
// its lock is taken over as stale and its leftover socket name is removed.
class CheckPrevious : public QObject {
    Q_OBJECT
public:
    explicit CheckPrevious(const QString& executablePath, QObject* parent = nullptr);
    ~CheckPrevious() override;

    // True when another instance already runs; it has then been asked to come to the front.
    bool anotherInstanceRuns();

    // Why a later start cannot reach this instance (the local socket could not listen); empty when
    // it can. The failure is written as a warning when it happens.
    const QString& listenError() const { return m_listenError; }

    // The name both the lock file and the local socket derive from.
    static QString instanceKey(const QString& executablePath);

Q_SIGNALS:
    // A later start asked this instance to show itself.
    void activationRequested();

private:
    bool askRunningInstanceToActivate() const;

    QString m_key;
    QString m_listenError;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace app
