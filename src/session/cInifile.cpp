/*
 * Reads and writes ini entries through a current path, section, key and default, and uses the same
 * means to keep a window's position. Each write or delete leaves 1 or 0 in m_lastReturnCode and
 * its failure text in m_lastFailure. The lists of keys and sections are built as one NUL-separated
 * text, which the Enumerate methods split again. The two form-position methods borrow m_key for
 * their own entries and put the caller's key back afterwards.
 */
#include "session/cInifile.h"

#include "platform/files/Paths.h"
#include "platform/ini/IniStore.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"

#include <QScreen>
#include <QWidget>

namespace {

constexpr int kMaxValue = 254;
// A name list is read into 8192 characters; the system keeps two for the closing NULs.
constexpr int kMaxNameList = 8190;
constexpr int kTwipsPerPixel = 15;
constexpr int kMarginPixels = 4;

// Each name gets a closing NUL, but the default returned for an empty list does not, so splitNames
// drops it and the Enumerate methods count 0. A name cut off by the length limit is dropped in the
// same way.
QString nameList(const QStringList &names, const QString &defaultValue) {
    if (names.isEmpty()) return defaultValue.left(kMaxNameList);
    QString text;
    for (const QString &name : names) text += name + QChar(0);
    return text.left(kMaxNameList);
}

// Splits "a\0b\0" into its pieces; a piece without its closing NUL is dropped.
QStringList splitNames(const QString &text, bool skipEmpty) {
    QStringList out;
    int start = 0;
    for (int nul = text.indexOf(QChar(0)); nul >= 0; nul = text.indexOf(QChar(0), start)) {
        const QString piece = text.mid(start, nul - start);
        if (!(skipEmpty && piece.isEmpty())) out << piece;
        start = nul + 1;
    }
    return out;
}

}  // namespace

QString cInifile::resolvedPath() const {
    return platform::Paths::resolve(m_path);
}

QString cInifile::Value() const {
    return platform::IniStore::read(resolvedPath(), m_section, m_key, m_default, kMaxValue);
}

void cInifile::setValue(const QString &sValue) {
    QString text = sValue;
    // Embedded NULs are removed before writing: "a", NUL, "b" is stored as "ab".
    text.remove(QChar(0));
    m_lastFailure.clear();
    m_lastReturnCode =
        platform::IniStore::write(resolvedPath(), m_section, m_key, text, &m_lastFailure) ? 1 : 0;
}

void cInifile::DeleteKey() {
    m_lastFailure.clear();
    m_lastReturnCode =
        platform::IniStore::removeKey(resolvedPath(), m_section, m_key, &m_lastFailure) ? 1 : 0;
}

void cInifile::DELETESection() {
    m_lastFailure.clear();
    m_lastReturnCode = platform::IniStore::removeSection(resolvedPath(), m_section, &m_lastFailure) ? 1 : 0;
}

QString cInifile::INISection() const {
    return nameList(platform::IniStore::keys(resolvedPath(), m_section), m_default);
}

void cInifile::setINISection(const QString &) {
    DELETESection();
}

QString cInifile::Sections() const {
    return nameList(platform::IniStore::sections(resolvedPath()), m_default);
}

void cInifile::EnumerateCurrentSection(QStringList &sKey, std::int32_t &iCount) const {
    sKey = splitNames(INISection(), false);
    iCount = std::int32_t(sKey.size());
}

void cInifile::EnumerateAllSections(QStringList &sSections, std::int32_t &iCount) const {
    sSections = splitNames(Sections(), true);
    iCount = std::int32_t(sSections.size());
}

void cInifile::SaveFormPosition(QWidget *frmThis) {
    const QString savedKey = m_key;
    auto write = [this](const char *key, long value) {
        m_key = QLatin1String(key);
        setValue(QString::number(value));
    };
    if (!frmThis) {
        m_lastReturnCode = 0;
        return;
    }
    // A minimized window writes nothing, and a maximized one only its flag, so the last normal
    // position stays in the file. Positions are stored in twips: 100 pixels become 1500.
    if (!frmThis->isMinimized()) {
        write("Maximised", frmThis->isMaximized() ? 1 : 0);
        if (!frmThis->isMaximized()) {
            const QRect g = frmThis->geometry();
            write("Left", long(g.x()) * kTwipsPerPixel);
            write("Top", long(g.y()) * kTwipsPerPixel);
            write("Width", long(g.width()) * kTwipsPerPixel);
            write("Height", long(g.height()) * kTwipsPerPixel);
        }
    }
    m_key = savedKey;
}

void cInifile::LoadFormPosition(QWidget *frmThis, std::int32_t lMinWidth, std::int32_t lMinHeight) {
    const QString savedKey = m_key;
    const QString savedDefault = m_default;
    const QScreen *screen = frmThis ? frmThis->screen() : nullptr;
    if (!screen) {
        m_lastReturnCode = 0;
        return;
    }
    // A missing key now reads as "FAIL", which CLngDefault cannot convert, so the window's current
    // value is used instead.
    m_default = QStringLiteral("FAIL");
    auto read = [this](const char *key, long current) {
        m_key = QLatin1String(key);
        return long(CLngDefault(Value(), std::int32_t(current)));
    };
    const QRect g = frmThis->geometry();
    long left = read("Left", long(g.x()) * kTwipsPerPixel);
    long top = read("Top", long(g.y()) * kTwipsPerPixel);
    long width = std::max(read("Width", long(g.width()) * kTwipsPerPixel), long(lMinWidth));
    long height = std::max(read("Height", long(g.height()) * kTwipsPerPixel), long(lMinHeight));

    // Pull the window back inside the screen, keeping a small margin on every side.
    const long margin = kMarginPixels * kTwipsPerPixel;
    // On a screen 28800 twips wide the margin is 60: a start of 27000 with size 6000 moves to
    // 22740 and ends at 28740. A size of 30000 starts at 60 and shrinks to 28680.
    auto fit = [margin](long &start, long &size, long screenSize) {
        start = std::max(start, margin);
        if (start + size > screenSize - margin) {
            start = std::max(screenSize - margin - size, margin);
            if (start + size > screenSize - margin) size = screenSize - start - margin;
        }
    };
    const QRect s = screen->geometry();
    fit(left, width, long(s.width()) * kTwipsPerPixel);
    fit(top, height, long(s.height()) * kTwipsPerPixel);

    // fit may have shrunk the window below its minimum on a small screen; the geometry is then
    // left as it was.
    if (width >= lMinWidth && height >= lMinHeight)
        frmThis->setGeometry(int(left / kTwipsPerPixel), int(top / kTwipsPerPixel),
                             int(width / kTwipsPerPixel), int(height / kTwipsPerPixel));
    // The normal geometry is applied first, so the window has it to return to when it leaves the
    // maximized state.
    if (read("Maximised", 0) != 0) frmThis->showMaximized();
    m_key = savedKey;
    m_default = savedDefault;
}

std::int32_t cInifile::CLngDefault(const QString &sString, std::int32_t lDefault) {
    try {
        return platform::CLng(sString);
    } catch (const platform::VbError &) {
        return lDefault;
    }
}
