#include "platform/db/jet/JetSearchHint.h"

#include <sqlite3.h>
#include <QString>
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db {

namespace {

// What `text` requires of a value: its ASCII runs in order, each with ASCII letters in any case.
// Anything else in the text (a letter beyond ASCII, a sign of Jet's LIKE, a set in brackets) takes
// one character of Jet's LIKE and is let through here as any span.
struct Hint {
    std::vector<std::string> runs;  // lower case
    // Letters beyond ASCII whose lower or folded case is one of the runs' letters (the Kelvin sign,
    // the dotted capital I, the long s): Jet's LIKE or InStr takes them for that letter, so a value
    // holding one passes.
    std::vector<std::string> alike;
};

const std::array<unsigned char, 256> &lowerAscii() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c) t[size_t(c)] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : char(c);
        return t;
    }();
    return table;
}

// Per ASCII character, the letters beyond ASCII that lower or fold to it, in UTF-8: LIKE compares
// lower cases, InStr folded ones.
const std::array<std::vector<std::string>, 128> &lowerToAscii() {
    static const std::array<std::vector<std::string>, 128> letters = [] {
        std::array<std::vector<std::string>, 128> all;
        for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
            if (QChar::isSurrogate(c)) continue;
            const QChar letter{char16_t(c)};
            for (const char16_t to : {letter.toLower().unicode(), letter.toCaseFolded().unicode()}) {
                if (to >= 0x80) continue;
                const std::string utf8 = QString(letter).toUtf8().toStdString();
                auto &alike = all[lowerAscii()[to]];
                if (std::find(alike.begin(), alike.end(), utf8) == alike.end()) alike.push_back(utf8);
            }
        }
        return all;
    }();
    return letters;
}

Hint parse(const QString &text) {
    Hint hint;
    std::string run;
    const auto endRun = [&] {
        if (!run.empty()) hint.runs.push_back(std::move(run));
        run.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '[') {
            const qsizetype close = text.indexOf(']', i + 1);
            i = close < 0 ? text.size() : close;
            endRun();
        } else if (c.unicode() >= 0x80 || QStringLiteral("*%?_#").contains(c)) {
            endRun();
        } else {
            const auto lower = char(lowerAscii()[c.unicode()]);
            run += lower;
            for (const std::string &letter : lowerToAscii()[size_t(lower)])
                if (std::find(hint.alike.begin(), hint.alike.end(), letter) == hint.alike.end())
                    hint.alike.push_back(letter);
        }
    }
    endRun();
    return hint;
}

// Where `run` (lower case) starts in `value` at or after `from`, ASCII case aside; npos for nowhere.
size_t findRun(std::string_view value, std::string_view run, size_t from) {
    const auto &lower = lowerAscii();
    if (run.size() > value.size()) return std::string_view::npos;
    const size_t last = value.size() - run.size();
    for (size_t i = from; i <= last; ++i) {
        if (lower[static_cast<unsigned char>(value[i])] != static_cast<unsigned char>(run[0])) continue;
        size_t k = 1;
        while (k < run.size() &&
               lower[static_cast<unsigned char>(value[i + k])] == static_cast<unsigned char>(run[k]))
            ++k;
        if (k == run.size()) return i;
    }
    return std::string_view::npos;
}

bool mayContain(const Hint &hint, std::string_view value) {
    for (const std::string &letter : hint.alike)
        if (value.find(letter) != std::string_view::npos) return true;
    size_t at = 0;
    for (const std::string &run : hint.runs) {
        at = findRun(value, run, at);
        if (at == std::string_view::npos) return false;
        at += run.size();
    }
    return true;
}

void deleteHint(void *hint) {
    delete static_cast<Hint *>(hint);
}

int answer(const Hint &hint, int argc, sqlite3_value **argv) {
    for (int i = 1; i < argc; ++i) {
        const int type = sqlite3_value_type(argv[i]);
        // NULL LIKE anything is Null: never a match.
        if (type == SQLITE_NULL) continue;
        if (type != SQLITE_TEXT || hint.runs.empty()) return 1;
        const std::string_view value(reinterpret_cast<const char *>(sqlite3_value_text(argv[i])),
                                     size_t(sqlite3_value_bytes(argv[i])));
        if (mayContain(hint, value)) return 1;
    }
    return 0;
}

// The answer of `ask` about the hint of the text argument 0 of the function called: the text is
// the same for every row of a statement, so it is parsed once and kept with it.
template <typename Ask>
auto withHint(sqlite3_context *ctx, sqlite3_value *text, Ask ask) {
    if (const auto *kept = static_cast<const Hint *>(sqlite3_get_auxdata(ctx, 0))) return ask(*kept);
    auto hint = std::make_unique<Hint>(parse(QString::fromUtf8(
        reinterpret_cast<const char *>(sqlite3_value_text(text)), sqlite3_value_bytes(text))));
    const auto answered = ask(*hint);
    // Last: SQLite may delete it at once.
    sqlite3_set_auxdata(ctx, 0, hint.release(), deleteHint);
    return answered;
}

void jetMayContain(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (argc < 1 || sqlite3_value_type(argv[0]) != SQLITE_TEXT) return sqlite3_result_int(ctx, 1);
    sqlite3_result_int(ctx,
                       withHint(ctx, argv[0], [&](const Hint &hint) { return answer(hint, argc, argv); }));
}

}  // namespace

bool mayBeLike(sqlite3_context *ctx, sqlite3_value *pattern, sqlite3_value *value) {
    // A pattern's literal runs are what '%' + pattern + '%' asks of a value, and LIKE without the
    // stars asks more: its signs and sets are let through as spans.
    return withHint(ctx, pattern, [&](const Hint &hint) {
        return hint.runs.empty() ||
               mayContain(hint, std::string_view(reinterpret_cast<const char *>(sqlite3_value_text(value)),
                                                 size_t(sqlite3_value_bytes(value))));
    });
}

void registerSearchHint(sqlite3 *db) {
    sqlite3_create_function_v2(db, "jet_may_contain", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               jetMayContain, nullptr, nullptr, nullptr);
}

}  // namespace platform::db
