#pragma once

namespace basImpresorasFiscales {

// Brings the fiscal-printer table up to date: renamed models and the two rows every
// installation must have. Failures reach the caller.
void ActualizarImpresorasFiscales();

}  // namespace basImpresorasFiscales
