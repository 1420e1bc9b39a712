#pragma once

#include <QString>

// A folder the clerk chooses in the folder dialog replaces RUTA_DB of Bases.ini only when the
// start-up could work there: written first and refused after, it would be refused at every start
// with the folder that worked lost.
namespace mMainTramvale {

// What is said of `elegida` when one check of the start-up refuses it (no `archivoBase` there, a
// network folder, a database this user may not write, a database that does not open), with
// Bases.ini keeping `configurada`; empty when it passes every one, a database that another terminal
// holds busy included. `password` opens the database.
QString TextoCarpetaElegidaRechazada(const QString &elegida, const QString &configurada,
                                     const QString &archivoBase, const QString &password);

}  // namespace mMainTramvale
