#pragma once

#include "platform/db/Recordset.h"

#include <memory>

namespace mMainTramvale {

// Closes and releases what the variable holds and puts a new, unopened recordset in it; errors
// are cleared.
void NuevoRecordset(std::unique_ptr<platform::db::Recordset> &rs);

}  // namespace mMainTramvale
