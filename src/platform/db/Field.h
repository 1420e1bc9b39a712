#pragma once

#include <QString>
#include <QVariant>

namespace platform::db {

struct RecordsetImpl;

// A column of the current row. Setting a value marks the row for Update.
class Field {
public:
    const QString &name() const { return m_name; }
    int type() const { return m_type; }  // AdoType
    long definedSize() const { return m_definedSize; }
    QVariant value() const;
    bool isNull() const { return value().isNull(); }
    void setValue(const QVariant &value);
    // A value made for the field (most are) is moved in, not copied.
    void setValue(QVariant &&value);
    Field &operator=(const QVariant &v) {
        setValue(v);
        return *this;
    }
    Field &operator=(QVariant &&v) {
        setValue(std::move(v));
        return *this;
    }
    int index() const { return m_index; }

    // Used by the recordset that owns it.
    Field(RecordsetImpl *owner, int index, QString name, int type, long definedSize)
        : m_owner(owner), m_index(index), m_name(std::move(name)), m_type(type), m_definedSize(definedSize) {}

private:
    RecordsetImpl *m_owner;
    int m_index;
    QString m_name;
    int m_type;
    long m_definedSize;
};

}  // namespace platform::db
