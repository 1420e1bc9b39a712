/*
 * Answers for one column by asking the owning recordset at each call. It keeps only a pointer and
 * an index, so the owner must outlive it and the index must be valid.
 */
#include "platform/db/Field.h"

#include "platform/db/RecordsetImpl.h"

namespace platform::db {

const QString &Field::name() const {
    return m_owner->columns[size_t(m_index)].name;
}
int Field::type() const {
    return m_owner->columns[size_t(m_index)].adoType;
}
long Field::definedSize() const {
    return m_owner->columns[size_t(m_index)].definedSize;
}

QVariant Field::value() const {
    return m_owner->value(m_index);
}
void Field::setValue(const QVariant &value) {
    m_owner->setValue(m_index, QVariant(value));
}
void Field::setValue(QVariant &&value) {
    m_owner->setValue(m_index, std::move(value));
}

}  // namespace platform::db
