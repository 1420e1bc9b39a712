#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace controls {

// The design-time settings of a control as its host window keeps them: named values in the order
// written; a value equal to its default is not stored.
class PropertyBag {
public:
    void WriteProperty(const QString &name, const QVariant &value, const QVariant &defaultValue);
    // The stored value, or the default when none is stored.
    QVariant ReadProperty(const QString &name, const QVariant &defaultValue) const;
    // Typed reads; a stored value that does not convert throws VbError 13 like the original's
    // type mismatch.
    int ReadInt(const QString &name, int defaultValue) const;
    bool ReadBool(const QString &name, bool defaultValue) const;
    QString ReadString(const QString &name, const QString &defaultValue) const;
    // A colour stored as a colour or as the original's colour number: 0xBBGGRR, or a system colour
    // (the high bit set, the system colour's index below it).
    QColor ReadColor(const QString &name, const QColor &defaultValue) const;

    bool contains(const QString &name) const;
    QStringList names() const;
    void clear() { m_values.clear(); }

private:
    std::vector<std::pair<QString, QVariant>>::const_iterator find(const QString &name) const;

    std::vector<std::pair<QString, QVariant>> m_values;
};

}  // namespace controls
