#pragma once

#include <QString>

// The program's configuration files: Bases.ini and VornLocal.ini in the program folder, Vorn.ini
// in the server folder. Every access opens the file afresh, so a value written is seen at once.
namespace mMainTramvale {

QString LeerRutaServidor();
QString LeerRutaAuxiliar();
QString LeerDSN();
QString LeerDSNAuxiliar();
// Stores the non-empty folders in Bases.ini; a server folder with a trailing backslash loses it
// (in the caller's variable too) and, when it names another folder, needs the user's confirmation.
void GuardarRutasServidor(QString &rutaServidor, const QString &rutaBackup, const QString &rutaAuxiliar);
// Creates Bases.ini with the program folder as RUTA_DB when it does not exist.
void CrearBasesIniSiFalta();

// A write that fails keeps the file as it was and tells the user why ("No se pudo escribir el
// archivo <ruta>: <motivo>."), once per file and cause within a GrupoEscriturasIni.
QString LeerIniServidor(const QString &clave, const QString &valorPorDefecto);
void EscribirIniServidor(const QString &clave, const QString &valor);
QString LeerIniLocal(const QString &clave, const QString &valorPorDefecto);
void EscribirIniLocal(const QString &clave, const QString &valor);

// Settings written together (a window's saved options): a file that cannot be written is told
// once, when the outermost group ends, rather than once for every key. Groups may nest.
class GrupoEscriturasIni {
public:
    GrupoEscriturasIni();
    ~GrupoEscriturasIni();
    GrupoEscriturasIni(const GrupoEscriturasIni &) = delete;
    GrupoEscriturasIni &operator=(const GrupoEscriturasIni &) = delete;
};

}  // namespace mMainTramvale
