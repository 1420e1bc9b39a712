#pragma once

#include <QString>
#include <optional>

namespace platform {

// The options every program and tool answers before it asks for a window system or writes
// anything: --help (or -h) prints `uso` on standard output, --version "<programa> <versión>"; both
// end with code 0. Nothing (nullopt) for any other arguments.
std::optional<int> responderAyudaYVersion(int argc, char **argv, const char *programa, const QString &uso);

// The version of this build, as the packages carry it.
QString versionDelPrograma();

}  // namespace platform
