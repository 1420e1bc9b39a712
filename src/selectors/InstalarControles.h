#pragma once

namespace selectors {

// Hands the windows of the layers below the selection controls they place (the lookup dialog's
// activity filter). Start-up calls it before any window is made.
void InstalarControles();

}  // namespace selectors
