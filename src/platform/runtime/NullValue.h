#pragma once

#include <QVariant>

namespace platform {

// Whether a variant is Null as QVariant::isNull() tells it (empty, of no type, or a null pointer),
// without the call: binding and storing a row ask it of every value.
inline bool isNullValue(const QVariant &value) noexcept {
    const QVariant::Private &d = value.data_ptr();
    if (d.is_null) return true;
    const QtPrivate::QMetaTypeInterface *type = d.typeInterface();
    if (!type) return true;
    return (QMetaType::TypeFlags(type->flags) & QMetaType::IsPointer) && d.get<void *>() == nullptr;
}

}  // namespace platform
