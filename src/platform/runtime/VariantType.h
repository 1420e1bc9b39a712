#pragma once

#include <QVariant>

namespace platform {

// A variant's type as QVariant::typeId() tells it for the built-in types, without the call: the
// loading and binding of rows ask it of every value. 0 for an invalid variant.
inline int typeIdOf(const QVariant &value) noexcept {
    const QtPrivate::QMetaTypeInterface *type = value.data_ptr().typeInterface();
    return type ? type->typeId.loadRelaxed() : 0;
}

}  // namespace platform
