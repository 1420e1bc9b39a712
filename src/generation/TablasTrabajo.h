#pragma once

#include <QStringList>
#include <memory>

namespace platform::db {
class Connection;
}

// The run's work tables in the per-user temporary database, reached through the run's own
// connection: Tramelo (the pending origin lines), IgualarNros and IgualarNrosX (the numbers to make
// equal between the two destination rows).
namespace TablasTrabajo {

// Tramelo with its 24 base columns.
extern const QString CrearTramelo;
extern const QString CrearIgualarNros;
extern const QString CrearIgualarNrosX;

// ConexionGeneracion: a new connection to RutaBaseTemporal with the family's password. Failures
// reach the caller.
std::unique_ptr<platform::db::Connection> AbrirConexionGeneracion();

// Drops and creates Tramelo again with its index (or, when it cannot be dropped, empties it), and so
// IgualarNros and IgualarNrosX when the numbers are to be made equal; each failure is passed over. Then
// checks that every table it handled stands empty: rows of an earlier run must never be generated from, so a
// table that still holds rows raises error 3008 naming it.
void Preparar(platform::db::Connection &trabajo, bool igualarNumeros);

}  // namespace TablasTrabajo
