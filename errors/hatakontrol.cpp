/*
 * Classifies and describes C++ exceptions for error handling. HataKontrol decides whether an error
 * means a lost server connection, first by asking a data access error directly and then by
 * searching its text for fixed fragments. errorClassName and errorMessage give the class name and
 * text that an error is shown and logged with.
 */
#include "hatakontrol.h"

#include "core/db/dberror.h"

#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#define ERRORS_DEMANGLE 1
#endif

namespace errors {

const QStringList& connectionLostFragments() {
    // Built once on the first call; the returned reference stays valid for the rest of the run.
    static const QStringList fragments = {
        QStringLiteral("cannot perform this operation on a closed dataset"),
        QStringLiteral("Parametre nesnesi hatalı tanımlanmış."),
        QStringLiteral("[DBNETLIB][Connection"),
        QStringLiteral("Bağlantı başarısız oldu"),
        QStringLiteral("Socket Error # 10053"),
        QStringLiteral("Socket Error # 10054"),
    };
    return fragments;
}

bool HataKontrol(const QString& message) {
    for (const QString& fragment : connectionLostFragments()) {
        if (message.contains(fragment, Qt::CaseSensitive))
            return true;
    }
    return false;
}

bool HataKontrol(const std::exception& error) {
    if (const auto* dbError = dynamic_cast<const core::db::DbError*>(&error)) {
        if (dbError->connectionLost())
            return true;
    }
    // A data access error that does not flag itself still counts when its details, which carry the
    // driver text, hold a fragment.
    return HataKontrol(errorMessage(error));
}

QString errorClassName(const std::exception& error) {
    // std::exception is polymorphic, so typeid gives the thrown type, e.g. std::runtime_error, not
    // std::exception.
    const char* mangled = typeid(error).name();
#ifdef ERRORS_DEMANGLE
    int status = 0;
    // The demangler allocates the name with malloc, so the holder frees it with std::free; status
    // 0 means success.
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    if (status == 0 && readable)
        return QString::fromUtf8(readable.get());
#endif
    QString name = QString::fromUtf8(mangled);
    // MSVC writes "class core::db::DbError".
    for (const QString& prefix : {QStringLiteral("class "), QStringLiteral("struct ")}) {
        if (name.startsWith(prefix))
            return name.mid(prefix.size());
    }
    return name;
}

QString errorMessage(const std::exception& error) {
    if (const auto* dbError = dynamic_cast<const core::db::DbError*>(&error))
        return dbError->details();
    return QString::fromUtf8(error.what());
}

} // namespace errors
