/*
 * Reads a mask through one walker, which resolves quotes and escapes and hands over each remaining
 * character with its position. Splitting, listing and searching differ only in their visitors, so
 * they agree on what counts as quoted. The splitter keeps the marks in its output, so that a
 * section can be walked again.
 */
#include "platform/runtime/MaskText.h"

namespace platform::MaskText {

namespace {

// Calls visit(character, literal, position) for each character of the mask, quotes resolved.
template <typename Visit>
void walk(QStringView mask, Visit visit) {
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        // A "\" that ends the mask escapes nothing and is visited as an ordinary character.
        if (c == u'\\' && i + 1 < mask.size()) {
            ++i;
            visit(mask[i], true, i);
        } else if (c == u'"') {
            // An unclosed quote runs to the end of the mask.
            for (++i; i < mask.size() && mask[i] != u'"'; ++i) visit(mask[i], true, i);
        } else {
            visit(c, false, i);
        }
    }
}

}  // namespace

QStringList sections(QStringView mask) {
    QStringList result;
    qsizetype start = 0;
    walk(mask, [&](QChar c, bool literal, qsizetype i) {
        if (c == u';' && !literal) {
            result << mask.sliced(start, i - start).toString();
            start = i + 1;
        }
    });
    // An empty mask still gives one section.
    result << mask.sliced(start).toString();
    return result;
}

std::vector<Piece> pieces(QStringView section) {
    std::vector<Piece> result;
    result.reserve(section.size());
    walk(section, [&](QChar c, bool literal, qsizetype) { result.push_back({c, literal}); });
    return result;
}

bool hasUnquoted(QStringView mask, QStringView characters) {
    bool found = false;
    walk(mask, [&](QChar c, bool literal, qsizetype) {
        if (!literal && characters.contains(c, Qt::CaseInsensitive)) found = true;
    });
    return found;
}

}  // namespace platform::MaskText
