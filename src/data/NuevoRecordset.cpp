/*
 * Swaps a recordset for a fresh one, closing the old before the pointer is reassigned.
 */
#include "data/NuevoRecordset.h"

#include "data/basFuncionesCompartidasADO.h"

namespace mMainTramvale {

void NuevoRecordset(std::unique_ptr<platform::db::Recordset> &rs) {
    basFuncionesCompartidasADO::CerrarRecordset(rs);
    rs = std::make_unique<platform::db::Recordset>();
}

}  // namespace mMainTramvale
