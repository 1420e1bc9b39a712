#pragma once

#include <QString>
#include <QStringList>

// What the start-up tells of the server folders of Bases.ini when the database is not found in
// them or may not be used there: each folder it searched, named, with the cause that fits it (not
// set, missing or not reachable, no permission, no database file, a network drive) and, where the
// administrator mends it, the lines to run; never a bare path nor a list of guesses.
namespace mMainTramvale {

// The folder as the texts name it: without the separators a RUTA_DB may end with.
QString CarpetaMostrada(const QString &carpeta);

// `texto` followed by the lines the administrator runs, under "El administrador lo corrige con:";
// `texto` alone when there are none.
QString ConOrdenesDelAdministrador(const QString &texto, const QStringList &ordenes);

// "La carpeta /x es del grupo vorn.", with why that group cannot be the one the clerks who share
// the folder are in when it cannot ("que no sirve para compartirla: es el grupo propio de la cuenta
// ana"); `real` is the folder as the system spells it. Empty when the folder cannot be read.
QString GrupoDeLaCarpeta(const QString &carpeta, const QString &real);

// Why `carpeta` (the folder of the key `clave` of Bases.ini) gives no `archivoBase`, as a sentence
// that names the folder, with the lines that mend it; empty when the file is there.
QString CausaCarpetaSinBase(const QString &carpeta, const QString &clave, const QString &archivoBase);

// The message that ends the start-up when neither the RUTA_DB folder nor the RUTA_AUXILIAR one
// exists, with the cause of each.
QString TextoCarpetasInexistentes(const QString &rutaServidor, const QString &rutaAuxiliar);

// The question that offers to locate the folder when `archivoBase` is in neither folder: its causes,
// then the lines that mend them, then the question.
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
