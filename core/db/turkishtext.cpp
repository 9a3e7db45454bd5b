#include "turkishtext.h"

#include <QChar>
#include <array>
#include <string>

namespace core::db::turkish {

namespace {

// Reads one code point of UTF-8; a malformed byte counts as U+FFFD so that comparison never stalls.
char32_t nextUtf8(const unsigned char*& p, const unsigned char* end) {
    const unsigned char b = *p++;
    if (b < 0x80)
        return b;
    int extra = 0;
    char32_t c = 0;
    if ((b & 0xE0) == 0xC0) {
        extra = 1;
        c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        c = b & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int i = 0; i < extra; ++i) {
        if (p == end || (*p & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (*p++ & 0x3F);
    }
    return c;
}

char32_t nextUtf16(const QChar*& p, const QChar* end) {
    const char16_t u = (p++)->unicode();
    if (QChar::isHighSurrogate(u) && p != end && p->isLowSurrogate())
        return QChar::surrogateToUcs4(u, (p++)->unicode());
    return u;
}

// The ERP keeps Turkish letters as the Latin-1 letters of the same code page byte (Þ for Ş, ý for ı,
// …); comparison and LIKE read them as the Turkish letters they stand for.
char32_t fromLookalike(char32_t c) {
    switch (c) {
    case U'Þ':
        return U'Ş';
    case U'þ':
        return U'ş';
    case U'Ý':
        return U'İ';
    case U'ý':
        return U'ı';
    case U'Ð':
        return U'Ğ';
    case U'ð':
        return U'ğ';
    default:
        return c;
    }
}

char32_t fold(char32_t c) {
    return toUpper(fromLookalike(c));
}

// The plain Latin letter under a folded Turkish or circumflexed letter; any other character as it is.
char32_t plainLatinBase(char32_t c) {
    switch (c) {
    case U'Ç':
        return U'C';
    case U'Ğ':
        return U'G';
    case U'İ':
    case U'Î':
        return U'I';
    case U'Ö':
        return U'O';
    case U'Ş':
        return U'S';
    case U'Ü':
    case U'Û':
        return U'U';
    case U'Â':
        return U'A';
    default:
        return c;
    }
}

// Sort weight of a character after folding, in two levels. The letter (primary) level: plain
// characters weigh twice their code point; Ç Ğ İ Ö Ş Ü weigh one more than their base letter, so each
// sorts right after it; Â Î Û weigh as A İ U, as Turkish dictionaries sort them. The lowest bit is the
// accent (secondary) level, which only decides between texts whose letters are all the same.
uint32_t weight(char32_t c) {
    c = fold(c);
    uint32_t accent = 0;
    switch (c) {
    case U'Â':
        c = U'A';
        accent = 1;
        break;
    case U'Î':
        c = U'İ';
        accent = 1;
        break;
    case U'Û':
        c = U'U';
        accent = 1;
        break;
    default:
        break;
    }
    uint32_t letter = uint32_t(c) * 2;
    switch (c) {
    case U'Ç':
    case U'Ğ':
    case U'Ö':
    case U'Ş':
    case U'Ü':
    case U'İ':
        letter = plainLatinBase(c) * 2 + 1;
        break;
    default:
        break;
    }
    return letter * 2 + accent;
}

// `weigh(p, end)` reads one character at p, moves past it and returns its two-level sort weight.
// Letters decide first over the whole text; the first accent that differs decides only a tie.
template <typename Weigh, typename Ptr> int compareSequences(Ptr a, Ptr aEnd, Ptr b, Ptr bEnd, Weigh weigh) {
    int accentOrder = 0;
    while (a != aEnd && b != bEnd) {
        const uint32_t wa = weigh(a, aEnd);
        const uint32_t wb = weigh(b, bEnd);
        if (wa == wb)
            continue;
        if ((wa >> 1) != (wb >> 1))
            return wa < wb ? -1 : 1;
        if (accentOrder == 0)
            accentOrder = wa < wb ? -1 : 1;
    }
    if (a == aEnd)
        return b == bEnd ? accentOrder : -1;
    return 1;
}

std::u32string codePoints(QStringView text, char32_t (*map)(char32_t)) {
    std::u32string out;
    out.reserve(text.size());
    const QChar* p = text.begin();
    while (p != text.end())
        out.push_back(map(nextUtf16(p, text.end())));
    return out;
}

std::u32string foldedCodePoints(QStringView text) {
    return codePoints(text, fold);
}

bool likeFolded(const std::u32string& t, const std::u32string& p, char32_t escape) {
    constexpr size_t none = std::u32string::npos;
    size_t ti = 0, pi = 0, starP = none, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size()) {
            const char32_t pc = p[pi];
            if (escape != 0 && pc == escape && pi + 1 < p.size()) {
                if (p[pi + 1] == t[ti]) {
                    pi += 2;
                    ++ti;
                    continue;
                }
            } else if (pc == U'%') {
                starP = ++pi;
                starT = ti;
                continue;
            } else if (pc == U'_' || pc == t[ti]) {
                ++pi;
                ++ti;
                continue;
            }
        }
        // Mismatch: let the last '%' swallow one more character, or fail when there is none.
        if (starP == none)
            return false;
        pi = starP;
        ti = ++starT;
    }
    while (pi < p.size() && p[pi] == U'%')
        ++pi;
    return pi == p.size();
}

QString fromCodePoints(const std::u32string& codePoints) {
    return QString::fromUcs4(codePoints.data(), qsizetype(codePoints.size()));
}

} // namespace

char32_t toUpper(char32_t c) {
    if (c < 0x80)
        return (c >= U'a' && c <= U'z') ? (c == U'i' ? U'İ' : c - 32) : c;
    return c == U'ı' ? U'I' : QChar::toUpper(c);
}

char32_t toLower(char32_t c) {
    if (c < 0x80)
        return (c >= U'A' && c <= U'Z') ? (c == U'I' ? U'ı' : c + 32) : c;
    return c == U'İ' ? U'i' : QChar::toLower(c);
}

QString toUpper(QStringView text) {
    return fromCodePoints(codePoints(text, toUpper));
}

QString toLower(QStringView text) {
    return fromCodePoints(codePoints(text, toLower));
}

int compare(QStringView a, QStringView b) {
    return compareSequences(a.begin(), a.end(), b.begin(), b.end(),
                            [](const QChar*& p, const QChar* end) { return weight(nextUtf16(p, end)); });
}

int compareUtf8(const char* a, int aBytes, const char* b, int bBytes) {
    // Every index look-up on a TURKCE column calls this a dozen times: plain ASCII, by far the most
    // common in codes, is weighed from a table.
    static const auto asciiWeights = [] {
        std::array<uint32_t, 128> weights{};
        for (char32_t c = 0; c < 128; ++c)
            weights[c] = weight(c);
        return weights;
    }();
    auto pa = reinterpret_cast<const unsigned char*>(a);
    auto pb = reinterpret_cast<const unsigned char*>(b);
    return compareSequences(pa, pa + aBytes, pb, pb + bBytes,
                            [](const unsigned char*& p, const unsigned char* end) {
                                return *p < 0x80 ? asciiWeights[*p++] : weight(nextUtf8(p, end));
                            });
}

bool like(QStringView text, QStringView pattern, char32_t escape) {
    return likeFolded(foldedCodePoints(text), foldedCodePoints(pattern), escape ? fold(escape) : 0);
}

bool likeUtf8(const char* text, int textBytes, const char* pattern, int patternBytes, char32_t escape) {
    // The server calls this once per row; the buffers are kept to spare an allocation each time.
    thread_local std::u32string t, p;
    auto foldInto = [](std::u32string& out, const char* bytes, int n) {
        out.clear();
        auto q = reinterpret_cast<const unsigned char*>(bytes);
        const auto end = q + n;
        while (q != end)
            out.push_back(fold(nextUtf8(q, end)));
    };
    foldInto(t, text, textBytes);
    foldInto(p, pattern, patternBytes);
    return likeFolded(t, p, escape ? fold(escape) : 0);
}

QString plainLatinKey(QStringView text) {
    std::u32string cps = foldedCodePoints(text);
    for (char32_t& c : cps)
        c = plainLatinBase(c);
    return fromCodePoints(cps);
}

QString searchKey(QStringView text) {
    QString key = plainLatinKey(text);
    key.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
    return key;
}

QString searchWords(QStringView text) {
    QString words = plainLatinKey(text);
    for (QChar& c : words)
        if (!c.isLetterOrNumber())
            c = u' ';
    return words.simplified();
}

} // namespace core::db::turkish
