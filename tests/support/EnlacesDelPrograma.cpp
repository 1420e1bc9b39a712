/*
 * Restores the program's layer links by calling its installer again.
 */
#include "support/EnlacesDelPrograma.h"

#include "app/EnlacesCapas.h"

namespace testsupport {

void reinstalarEnlacesDelPrograma() {
    mMainTramvale::InstalarEnlacesCapas();
}

}  // namespace testsupport
