#pragma once

// Every test program starts with the links between layers the program installs at start-up; a test
// that replaced one (a control's factory of its own) puts the program's back with this.
namespace testsupport {

void reinstalarEnlacesDelPrograma();

}  // namespace testsupport
