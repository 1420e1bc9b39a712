#pragma once

#include <QVariant>
#include <optional>

namespace mMainTramvale {

// Whether the current user's group has the permission, asked by id (a number, or a text that
// reads as one) or by name; the default when the group has no value for it. A permission that
// cannot be read (no open connection, a failing statement, a value that is not a yes/no) also
// answers the default: many permissions are restrictions ("No Permitir ..."), so a fixed false
// would grant them by accident. A failure is shown.
bool ObtenerPermiso(const QVariant &permiso, bool porDefecto);

// The group's own value of the permission, nullopt when it has none; a permission that cannot be
// read is an error for the caller (error 91 without a main connection).
std::optional<bool> ValorPermiso(const QVariant &permiso);

}  // namespace mMainTramvale
