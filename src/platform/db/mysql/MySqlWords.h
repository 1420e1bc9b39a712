#pragma once

#include <QLatin1StringView>
#include <QStringView>
#include <cassert>

// Case-blind tests of statement text against ASCII words (keywords, function names), giving what
// QStringView's own case-insensitive compare, startsWith and contains give. ASCII letters fold
// here, in line; a text with any other character at the place compared goes to Qt's folding, which
// also matches a few of them to ASCII letters (the long s to "s", the Kelvin sign to "k").
namespace platform::db::mysql {

namespace detail {

constexpr char16_t foldAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c | 0x20) : c;
}

}  // namespace detail

// text.compare(word, Qt::CaseInsensitive) == 0, for an ASCII `word`.
inline bool sameIgnoringCase(QStringView text, QLatin1StringView word) {
    if (text.size() != word.size()) return false;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t c = text[k].unicode();
        if (c >= 128) return text.compare(word, Qt::CaseInsensitive) == 0;
        if (detail::foldAscii(c) != detail::foldAscii(word[k].unicode())) return false;
    }
    return true;
}

// text.startsWith(word, Qt::CaseInsensitive), for an ASCII `word`.
inline bool startsIgnoringCase(QStringView text, QLatin1StringView word) {
    return text.size() >= word.size() && sameIgnoringCase(text.first(word.size()), word);
}

// text.contains(word, Qt::CaseInsensitive), for a non-empty ASCII `word`.
inline bool containsIgnoringCase(QStringView text, QLatin1StringView word) {
    assert(!word.isEmpty());
    const char16_t first = detail::foldAscii(word[0].unicode());
    for (qsizetype i = 0; i + word.size() <= text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 128 && detail::foldAscii(c) != first) continue;
        if (sameIgnoringCase(text.sliced(i, word.size()), word)) return true;
    }
    return false;
}

}  // namespace platform::db::mysql
