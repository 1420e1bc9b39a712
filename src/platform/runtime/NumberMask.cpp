/*
 * Turns a decimal number into text by a mask whose sections are parsed once and kept in the
 * per-thread cache. Each section holds its pieces beside a layout that counts the digit places and
 * sums the scaling. Formatting picks a section by the value's sign, scales and rounds the absolute
 * value by that layout, then walks the pieces to emit digits, separators and literal text. The
 * layout must come from the same pieces that are written, since digits are aligned by counting
 * places.
 */
#include "platform/runtime/NumberMask.h"

#include "platform/runtime/MaskText.h"

namespace platform::NumberMask {

namespace {

constexpr QChar DecimalSeparator = u',';
constexpr QChar GroupSeparator = u'.';

bool isPlaceholder(const MaskText::Piece &p) {
    return !p.literal && (p.ch == u'0' || p.ch == u'#');
}

// The layout of one section: where its placeholders are and what scales the value.
struct Layout {
    int integerPlaces = 0;
    int decimals = 0;
    int firstZero = -1;  // index of the leftmost "0" among the integer places
    bool grouping = false;
    int shift = 0;  // powers of ten: +2 for each "%", -3 for each "," with no digit place after it
};

Layout layoutOf(const std::vector<MaskText::Piece> &pieces) {
    Layout layout;
    bool afterPoint = false;
    int pendingCommas = 0;
    for (const auto &p : pieces) {
        if (p.literal) continue;
        if (p.ch == u'.') {
            afterPoint = true;
        } else if (p.ch == u'%') {
            layout.shift += 2;
        } else if (p.ch == u',' && !afterPoint) {
            // A comma's role is known only later: a digit place after it makes it grouping, the
            // point or the end of the section makes it scaling. In "#,##0," the first comma groups
            // and the last divides by 1000.
            ++pendingCommas;
        } else if (isPlaceholder(p)) {
            if (afterPoint) {
                ++layout.decimals;
                continue;
            }
            if (p.ch == u'0' && layout.firstZero < 0) layout.firstZero = layout.integerPlaces;
            ++layout.integerPlaces;
            // A comma ahead of the first digit place neither groups nor scales.
            if (pendingCommas > 0 && layout.integerPlaces > 1) layout.grouping = true;
            pendingCommas = 0;
        }
        if (afterPoint && pendingCommas > 0) {
            layout.shift -= 3 * pendingCommas;  // "#," shows thousands
            pendingCommas = 0;
        }
    }
    layout.shift -= 3 * pendingCommas;
    // Without a "0" the index lies past the last place, so no place is padded.
    if (layout.firstZero < 0) layout.firstZero = layout.integerPlaces;
    return layout;
}

class SectionWriter {
public:
    SectionWriter(const Layout &layout, const DecimalNumber &value) : m_layout(layout) {
        // Scaling comes before rounding: 0.12345 under "0.0%" becomes 12.345, then 12.3.
        const DecimalNumber shown =
            value.absolute().shifted(layout.shift).rounded(layout.decimals, Rounding::HalfAwayFromZero);
        m_integer = shown.integerDigits();
        m_fraction = shown.fractionDigits();
        m_zero = shown.isZero();
    }

    bool roundsToZero() const { return m_zero; }

    QString write(const std::vector<MaskText::Piece> &pieces) {
        bool afterPoint = false;
        for (const auto &p : pieces) {
            if (p.literal) {
                m_out += p.ch;
            } else if (afterPoint && isPlaceholder(p)) {
                writeFractionPlace(p.ch);
            } else if (isPlaceholder(p)) {
                writeIntegerPlace(p.ch);
            } else if (p.ch == u'.' && !afterPoint) {
                // With no place before the point the integer digits still have to appear: 12.5
                // under ".00" gives "12,50".
                if (m_layout.integerPlaces == 0) writeDigits(0, int(m_integer.size()));
                m_out += DecimalSeparator;
                afterPoint = true;
            } else if (p.ch != u',') {
                m_out += p.ch;
            }
        }
        return m_out;
    }

private:
    // Power of ten of the digit at index i of the integer digits.
    int powerOf(int index) const { return int(m_integer.size()) - 1 - index; }

    void writeDigit(char digit, int power) {
        m_out += QChar(digit);
        if (m_layout.grouping && power > 0 && power % 3 == 0) m_out += GroupSeparator;
    }

    void writeDigits(int from, int to) {
        for (int i = from; i < to; ++i) writeDigit(m_integer[i], powerOf(i));
    }

    void writeIntegerPlace(QChar placeholder) {
        const int place = m_place++;
        // Under "#,##0" 1234567 has 7 digits for 4 places, so the first place writes "1.23" before
        // its own "4.".
        const int overflow = int(m_integer.size()) - m_layout.integerPlaces;
        // Digits beyond the mask's places all go where its first place stands.
        if (place == 0 && overflow > 0) writeDigits(0, overflow);
        const int power = m_layout.integerPlaces - 1 - place;
        const int index = int(m_integer.size()) - 1 - power;
        // A negative index means the number is shorter than the mask: 7 under "0##" gives "007",
        // while under "###" it gives "7".
        if (index >= 0)
            writeDigit(m_integer[index], power);
        else if (place >= m_layout.firstZero || placeholder == u'0')
            writeDigit('0', power);
    }

    void writeFractionPlace(QChar placeholder) {
        const int place = m_fractionPlace++;
        if (place < int(m_fraction.size()))
            m_out += QChar(m_fraction[place]);
        else if (placeholder == u'0')
            m_out += u'0';
    }

    // Held by reference, so the layout must outlive the writer; the place counters and the output
    // are not reset, so a writer serves one write.
    const Layout &m_layout;
    std::string m_integer, m_fraction;
    bool m_zero = false;
    int m_place = 0, m_fractionPlace = 0;
    QString m_out;
};

}  // namespace

namespace {

struct Section {
    std::vector<MaskText::Piece> pieces;
    Layout layout;
};

// A mask read once: its sections with their layouts; an empty section stands for the first.
std::vector<Section> readMask(QStringView mask) {
    std::vector<Section> sections;
    for (const QString &text : MaskText::sections(mask)) {
        auto pieces = MaskText::pieces(text);
        const Layout layout = layoutOf(pieces);
        sections.push_back({std::move(pieces), layout});
    }
    return sections;
}

}  // namespace

QString format(const DecimalNumber &value, const QString &mask) {
    // Holding the shared pointer keeps the chosen section alive even if the cache is cleared.
    const auto sections = MaskText::remembered<std::vector<Section>>(mask, readMask);
    const Section *section = &sections->front();
    bool ownSign = false;
    // The choice looks at the value before rounding: -0.001 under "0.00;(0.00)" gives "(0,00)",
    // and 0.001 does not take the zero section.
    if (value.negative() && sections->size() >= 2 && !(*sections)[1].pieces.empty()) {
        section = &(*sections)[1];
        ownSign = true;
    } else if (value.isZero() && sections->size() >= 3 && !(*sections)[2].pieces.empty()) {
        section = &(*sections)[2];
    }
    SectionWriter writer(section->layout, value);
    // A value that rounds to zero shows no sign ("-0,00" would read back as a different text).
    const bool minus = value.negative() && !ownSign && !writer.roundsToZero();
    const QString text = writer.write(section->pieces);
    return minus ? u'-' + text : text;
}

}  // namespace platform::NumberMask
