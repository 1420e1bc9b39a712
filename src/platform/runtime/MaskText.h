#pragma once

#include <QChar>
#include <QStringList>
#include <QStringView>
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

}  // namespace platform::MaskText
