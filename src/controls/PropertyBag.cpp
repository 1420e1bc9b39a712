/*
 * Stores settings as name and value pairs in a vector, where names match without regard to case. A
 * write first removes the old entry, then keeps the new value only if it differs from the default.
 * The typed reads go through ReadProperty and then convert what it gives, raising error 13 when
 * that cannot be done.
 */
#include "controls/PropertyBag.h"

#include "controls/ColorVb.h"
#include "platform/runtime/ErrorState.h"

#include <QStringList>
#include <algorithm>

namespace controls {

namespace {

[[noreturn]] void TiposNoCoinciden() {
    throw platform::VbError(13, "No coinciden los tipos");
}

}  // namespace

std::vector<std::pair<QString, QVariant>>::const_iterator PropertyBag::find(const QString &name) const {
    return std::find_if(m_values.begin(), m_values.end(), [&name](const auto &entry) {
        return entry.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

void PropertyBag::WriteProperty(const QString &name, const QVariant &value, const QVariant &defaultValue) {
    const auto found = find(name);
    if (found != m_values.end()) m_values.erase(found);
    // Appended after the erase, so a name written again moves to the end: a, b becomes b, a.
    // Writing the default just removes the entry.
    if (value != defaultValue) m_values.emplace_back(name, value);
}

QVariant PropertyBag::ReadProperty(const QString &name, const QVariant &defaultValue) const {
    const auto found = find(name);
    return found == m_values.end() ? defaultValue : found->second;
}

int PropertyBag::ReadInt(const QString &name, int defaultValue) const {
    bool ok = false;
    const int value = ReadProperty(name, defaultValue).toInt(&ok);
    if (!ok) TiposNoCoinciden();
    return value;
}

bool PropertyBag::ReadBool(const QString &name, bool defaultValue) const {
    const QVariant value = ReadProperty(name, defaultValue);
    // Looks at the type, not the content: a text passes, and toBool reads "0", "false" and the
    // empty text as false, other texts as true.
    if (!value.canConvert<bool>()) TiposNoCoinciden();
    return value.toBool();
}

QString PropertyBag::ReadString(const QString &name, const QString &defaultValue) const {
    const QVariant value = ReadProperty(name, defaultValue);
    if (!value.canConvert<QString>()) TiposNoCoinciden();
    return value.toString();
}

QColor PropertyBag::ReadColor(const QString &name, const QColor &defaultValue) const {
    const QVariant value = ReadProperty(name, defaultValue);
    // A default handed back by ReadProperty is a QColor too and leaves here; the rest must be a
    // number.
    if (value.typeId() == QMetaType::QColor) return value.value<QColor>();
    bool ok = false;
    const qint64 numero = value.toLongLong(&ok);
    if (!ok) TiposNoCoinciden();
    return ColorVb::AColor(long(numero));
}

bool PropertyBag::contains(const QString &name) const {
    return find(name) != m_values.end();
}

QStringList PropertyBag::names() const {
    QStringList list;
    for (const auto &entry : m_values) list << entry.first;
    return list;
}

}  // namespace controls
