#include "platform/db/Field.h"

#include "platform/db/RecordsetImpl.h"

namespace platform::db {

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
