#pragma once

#include <QString>
#include <QVariant>

namespace platform::db {

struct RecordsetImpl;

// A column of the current row. Setting a value marks the row for Update. Its name and type are
// those of the recordset's column: a field costs nothing to make for each column of a read.
class Field {
public:
    const QString &name() const;
    int type() const;  // AdoType
    long definedSize() const;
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
    Field(RecordsetImpl *owner, int index) : m_owner(owner), m_index(index) {}

private:
    RecordsetImpl *m_owner;
    int m_index;
};

}  // namespace platform::db
