#pragma once

#include <QByteArray>
#include <QString>

namespace platform::TextCodec {

// UTF-8 when the bytes are valid UTF-8, else Windows-1252 (files written by the Windows programs
// of the family).
QString decodeUtf8OrAnsi(const QByteArray &bytes);
bool isUtf8(const QByteArray &bytes);
QString fromWindows1252(const QByteArray &bytes);
QByteArray toWindows1252(const QString &text);

}  // namespace platform::TextCodec
