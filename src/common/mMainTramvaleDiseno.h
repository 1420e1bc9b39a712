#pragma once

#include <cstdint>

namespace mMainTramvale {

// Checks that the print layout exists for the current company and branch and reads its page
// settings. Missing: tells the user which layout, company and branch lack a configuration and
// returns false, the settings untouched. A setting that cannot be read keeps its value and is
// reported after the others are read; the result is then still true.
bool ValidarImpComprobante(std::int32_t nroComprobante, std::int32_t &margenTop, std::int32_t &margenLeft,
                           std::int32_t &espacioEntreLineas, bool &agruparProductos);

}  // namespace mMainTramvale
