#pragma once

// The database connections of the program, opened once at start-up.
namespace basVornCommon {

// Opens the family database, the local copy Temporal\COBROSPAGOS.MDB and the per-user temporary
// database. False after a failure of the temporary database, already reported; several failures
// end the program instead.
bool AbrirBaseDeDatos();
// Prepares and opens the per-user temporary database; leaves the error state of its last
// failure set. A missing template ends the program.
void CrearBaseTemporal();

}  // namespace basVornCommon
