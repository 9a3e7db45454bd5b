/*
 * Parses and prints four-part versions: parse accepts only four plain non-negative numbers, and
 * text joins them again with dots.
 */
#include "programversion.h"

#include <QStringList>

namespace update {

std::optional<ProgramVersion> ProgramVersion::parse(const QString& text) {
    const QStringList pieces = text.trimmed().split(QLatin1Char('.'));
    if (pieces.size() != 4)
        return std::nullopt;
    ProgramVersion version;
    for (int i = 0; i < 4; ++i) {
        const QString& piece = pieces.at(i);
        bool ok = false;
        // The five-character limit keeps each part at most 99999; "007" still parses as 7, and
        // text then prints it as "7".
        const int number = piece.toInt(&ok);
        // Digits only: "+1" or " 1" are not version numbers.
        if (!ok || piece.isEmpty() || piece.size() > 5 || !piece.front().isDigit() || number < 0)
            return std::nullopt;
        version.m_parts[i] = number;
    }
    return version;
}

QString ProgramVersion::text() const {
    return QStringLiteral("%1.%2.%3.%4").arg(m_parts[0]).arg(m_parts[1]).arg(m_parts[2]).arg(m_parts[3]);
}

} // namespace update
