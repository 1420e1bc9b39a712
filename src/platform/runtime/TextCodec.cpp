/*
 * Converts between text and Windows-1252 bytes, and chooses between UTF-8 and that code page by a
 * trial decode. Both directions share one table for 0x80 to 0x9F, since outside that range the
 * byte equals the Unicode code point.
 */
#include "platform/runtime/TextCodec.h"

#include <QStringDecoder>
#include <array>

namespace platform::TextCodec {

namespace {
// 0x80..0x9F of Windows-1252; 0 where the code page leaves the byte undefined.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

QString fromWindows1252(const QByteArray &bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Byte 0x80 takes kHigh[0] and becomes U+20AC; byte 0x81 has 0 there and passes through as
        // U+0081.
        if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0)
            out.append(QChar(kHigh[b - 0x80]));
        else
            out.append(QChar(b));
    }
    return out;
}

QByteArray toWindows1252(const QString &text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        char mapped = '?';
        // U+20AC is found at index 0 and gives byte 0x80. A character outside the table stays '?',
        // and one made of a surrogate pair gives two.
        for (size_t i = 0; i < kHigh.size(); ++i)
            if (kHigh[i] == u && u != 0) mapped = char(0x80 + i);
        out.append(mapped);
    }
    return out;
}

bool isUtf8(const QByteArray &bytes) {
    // Stateless makes a sequence cut off at the end of the bytes an error, instead of holding it
    // for a later call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString text = decoder.decode(bytes);  // decoding is what sets the error
    return !decoder.hasError();
}

QString decodeUtf8OrAnsi(const QByteArray &bytes) {
    return isUtf8(bytes) ? QString::fromUtf8(bytes) : fromWindows1252(bytes);
}

}  // namespace platform::TextCodec
