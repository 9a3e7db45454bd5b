/*
 * Keeps remembered passwords in the operating system's credential store through QtKeychain, under
 * one fixed service name keyed by account. runJob drives each job synchronously in a local event
 * loop capped at kWaitMs. current() returns the store set with install, or the file-static system
 * store when none is set.
 */
#include "credentialstore.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace core {
namespace {

const QString kService = QStringLiteral("Pyx Siparis");
constexpr int kWaitMs = 5000;

// Runs one keychain job to its end; a store that never answers counts as failed.
bool runJob(QKeychain::Job& job) {
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    bool finished = false;
    // The flag tells a finished job apart from a timeout, since both quit the loop.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The job lives on the caller's stack, so it must not delete itself.
    job.setAutoDelete(false);
    job.start();
    timeout.start(kWaitMs);
    // A job that already finished during start() needs no loop.
    if (!finished)
        loop.exec();
    return finished && job.error() == QKeychain::NoError;
}

class SystemCredentialStore final : public CredentialStore {
public:
    bool store(const QString& account, const QString& secret) override {
        QKeychain::WritePasswordJob job(kService);
        job.setInsecureFallback(false);
        job.setKey(account);
        job.setTextData(secret);
        return runJob(job);
    }
    std::optional<QString> read(const QString& account) override {
        QKeychain::ReadPasswordJob job(kService);
        job.setInsecureFallback(false);
        job.setKey(account);
        if (!runJob(job))
            return std::nullopt;
        return job.textData();
    }
    void remove(const QString& account) override {
        QKeychain::DeletePasswordJob job(kService);
        job.setKey(account);
        runJob(job);
    }
};

SystemCredentialStore g_system;
CredentialStore* g_installed = nullptr;

} // namespace

CredentialStore::~CredentialStore() = default;

CredentialStore& CredentialStore::current() {
    return g_installed ? *g_installed : g_system;
}

// Returns the store it replaced, so a test can put it back; install(nullptr) returns to the system
// store.
CredentialStore* CredentialStore::install(CredentialStore* store) {
    CredentialStore* previous = g_installed;
    g_installed = store;
    return previous;
}

} // namespace core
