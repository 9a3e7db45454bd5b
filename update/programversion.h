#pragma once

#include <QString>
#include <array>
#include <compare>
#include <optional>

namespace update {

// A program version as four dot-separated numbers (major.minor.release.build), compared number by
// number, so 1.0.0.10 is newer than 1.0.0.9.
class ProgramVersion {
public:
    // Empty when the text is not exactly four numbers.
    static std::optional<ProgramVersion> parse(const QString& text);

    QString text() const;
    auto operator<=>(const ProgramVersion&) const = default;

private:
    std::array<int, 4> m_parts{};
};

} // namespace update
