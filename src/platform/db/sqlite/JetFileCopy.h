#pragma once

#include "platform/files/Paths.h"

#include <QString>
#include <functional>

namespace platform::db {

// What a copy reads: a file other programs may be writing (read as one consistent snapshot), or a
// template that no one writes (read without locks, so nothing is left beside it afterwards).
enum class CopySource { Live, Template };

// Copies a database file of the Jet stand-in without ever leaving a partial file under `to`: the
// copy is made beside it under a temporary name, `prepare` (when given) finishes it there, and it
// is then put in place as `mode` says. Returns whether this call put its copy in place (false when
// KeepExisting found `to` made by someone else). Failures throw VbError and leave `to` as it was.
bool copyJetFile(const QString &from, const QString &to, CopySource source, Paths::Publish mode,
                 const std::function<void(const QString &copy)> &prepare = {});

}  // namespace platform::db
