#pragma once

#include <QString>
#include <optional>

namespace core {

// Where remembered passwords go: the operating system's credential store (the Windows credential
// manager, the desktop's secret service elsewhere). Nothing is written anywhere else; a machine
// without such a store does not remember.
class CredentialStore {
public:
    virtual ~CredentialStore();
    virtual bool store(const QString& account, const QString& secret) = 0;
    virtual std::optional<QString> read(const QString& account) = 0;
    virtual void remove(const QString& account) = 0;

    // The store in force: the system's, unless a test installed another (not owned).
    static CredentialStore& current();
    static CredentialStore* install(CredentialStore* store);
};

} // namespace core
