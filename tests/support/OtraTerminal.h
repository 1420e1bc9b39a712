#pragma once

#include <QString>

namespace platform::db {
class Connection;
}

namespace testsupport {

// Opens `conexion` as another copy of the program would hold it, in this process: on a thread of
// its own that lives as long as the test program, so the transactions and locks it takes are not
// the test thread's work (platform::db::HeldWork) and the program under test asks and serves as it
// would beside another terminal. Its statements then run on whatever thread calls them. Failures
// reach the caller.
void AbrirComoOtraTerminal(platform::db::Connection &conexion, const QString &textoConexion);

}  // namespace testsupport
