#pragma once

#include <QString>

// What the start-up tells of the server folders of Bases.ini when the database is not found in
// them or may not be used there: each folder it searched, named, with the cause that fits it (not
// set, missing or not reachable, no permission, no database file, a network drive), never a bare
// path nor a list of guesses.
namespace mMainTramvale {

// Why `carpeta` (the folder of the key `clave` of Bases.ini) gives no `archivoBase`, as a sentence
// that names the folder; empty when the file is there.
QString CausaCarpetaSinBase(const QString &carpeta, const QString &clave, const QString &archivoBase);

// The message that ends the start-up when neither the RUTA_DB folder nor the RUTA_AUXILIAR one
// exists, with the cause of each.
QString TextoCarpetasInexistentes(const QString &rutaServidor, const QString &rutaAuxiliar);

// The question that offers to locate the folder when `archivoBase` is in neither folder.
QString PreguntaUbicarCarpeta(const QString &rutaServidor, const QString &rutaAuxiliar,
                              const QString &archivoBase);

// Where the folder dialog opens: the folder searched (`configurada`, else the auxiliary one), or the
// nearest folder above it that exists; the root when neither names one. Never the home folder the
// dialog would open on by itself, which a hurried Enter would choose.
QString CarpetaDondeElegir(const QString &configurada, const QString &auxiliar);

// Why the database of `carpeta` may not be used from it: a folder on a network drive, where SQLite
// corrupts the file as soon as two machines share it. Empty for a folder of a disk of this computer.
QString TextoCarpetaDeRed(const QString &carpeta);

}  // namespace mMainTramvale
