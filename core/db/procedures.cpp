/*
 * Keeps the process-wide EmbeddedProcedures pointer and the name lookups on NamedValues. The
 * pointer sits in an atomic, so a reader gets either the old or the new implementation, never a
 * mix. Lookups scan the values in their given order.
 */
#include "procedures.h"

#include <atomic>

namespace core::db {

namespace {
std::atomic<EmbeddedProcedures*> installed{nullptr};
}

EmbeddedProcedures::~EmbeddedProcedures() = default;

const QVariant* findValue(const NamedValues& values, const QString& name) {
    for (const auto& [key, value] : values)
        if (key == name)
            return &value;
    return nullptr;
}

void setValue(NamedValues& values, const QString& name, const QVariant& value) {
    for (auto& [key, existing] : values) {
        if (key == name) {
            existing = value;
            return;
        }
    }
    // An unknown name is appended at the end, so the order the values were given in is kept.
    values.emplace_back(name, value);
}

EmbeddedProcedures* setEmbeddedProcedures(EmbeddedProcedures* procedures) {
    return installed.exchange(procedures);
}

EmbeddedProcedures* embeddedProcedures() {
    return installed.load();
}

} // namespace core::db
