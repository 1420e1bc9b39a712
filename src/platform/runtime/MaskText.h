#pragma once

#include <QChar>
#include <QHash>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <vector>

// The shared reading of a format mask: sections, quoted texts and "\" escapes.
namespace platform::MaskText {

// One character of a mask; `literal` when it came from a quoted text or after "\", so it is shown
// as it stands whatever it is.
struct Piece {
    QChar ch;
    bool literal;
};

// The mask cut at each ";" outside quotes and escapes (quotes and escapes kept).
QStringList sections(QStringView mask);
std::vector<Piece> pieces(QStringView section);
// True when an unquoted character of the mask is one of `characters` (compared without case).
bool hasUnquoted(QStringView mask, QStringView characters);

// What a reader made of a mask, kept per thread: the system formats thousands of values with the
// same few masks. Shared pointers, so that a reader that formats recursively keeps what it holds.
template <typename T, typename Make>
std::shared_ptr<const T> remembered(const QString &mask, Make make) {
    thread_local QHash<QString, std::shared_ptr<const T>> cache;
    if (auto it = cache.constFind(mask); it != cache.constEnd()) return *it;
    if (cache.size() >= 256) cache.clear();
    auto made = std::make_shared<const T>(make(mask));
    cache.insert(mask, made);
    return made;
}

}  // namespace platform::MaskText
