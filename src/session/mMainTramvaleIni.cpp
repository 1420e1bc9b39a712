/*
 * Gives the program keyed access to three ini files, with a fresh cInifile for each read or write
 * of a key. Reads go through leer and keyed writes through escribir, whose failures end in
 * avisarFalla: shown at once, or held while a GrupoEscriturasIni is alive and shown when the
 * outermost one is destroyed. The group counter and the held messages are function-local statics
 * shared by all callers. Vorn.ini is located through Sesion().RutaServidor, so that folder must be
 * set before server options are read or written.
 */
#include "session/mMainTramvaleIni.h"

#include "platform/dialogs/DialogService.h"
#include "platform/files/Paths.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "session/RegistroActividad.h"
#include "session/cInifile.h"

#include <utility>

namespace mMainTramvale {

namespace {

const QString kSeccionServidor = QStringLiteral("SERVIDOR");
const QString kSeccionOpciones = QStringLiteral("Opciones");

QString rutaBasesIni() {
    return platform::Paths::join(platform::Paths::programFolder(), QStringLiteral("\\Bases.ini"));
}

// Empty until start-up knows the server folder: nothing is read from or written to any other
// folder in its place.
QString rutaVornIni() {
    return platform::Paths::join(Sesion().RutaServidor, QStringLiteral("\\Vorn.ini"));
}

QString rutaVornLocalIni() {
    return platform::Paths::join(platform::Paths::programFolder(), QStringLiteral("\\VornLocal.ini"));
}

QString leer(const QString &ruta, const QString &seccion, const QString &clave, const QString &porDefecto) {
    cInifile ini;
    ini.setPath(ruta);
    ini.setSection(seccion);
    ini.setKey(clave);
    ini.setDefault(porDefecto);
    return ini.Value();
}

// Number of GrupoEscriturasIni objects alive; above zero, failures are held instead of shown.
int &gruposAbiertos() {
    static int abiertos = 0;
    return abiertos;
}

QStringList &fallasDelGrupo() {
    static QStringList fallas;
    return fallas;
}

void avisarFalla(const QString &mensaje) {
    if (gruposAbiertos() > 0) {
        // The same text is held once, so ten keys failing on one file for one cause give a single
        // message.
        if (!fallasDelGrupo().contains(mensaje)) fallasDelGrupo() << mensaje;
        return;
    }
    MsgBoxTraducido(mensaje, platform::MsgStyle::Exclamation);
}

void escribir(const QString &ruta, const QString &seccion, const QString &clave, const QString &valor) {
    // An unknown server folder names no file: nothing is written in its place.
    if (ruta.isEmpty()) return;
    cInifile ini;
    ini.setPath(ruta);
    ini.setSection(seccion);
    ini.setKey(clave);
    ini.setValue(valor);
    if (!ini.Success()) avisarFalla(ini.LastFailure());
}

// One separator at the end, of either kind, names the same folder; the root alone keeps its own.
QString sinBarraFinal(const QString &ruta) {
    // The size test spares a lone "/", while "/srv/vorn/" becomes "/srv/vorn".
    const bool barra = ruta.endsWith('\\') || (ruta.endsWith('/') && ruta.size() > 1);
    return barra ? ruta.left(ruta.size() - 1) : ruta;
}

}  // namespace

QString LeerRutaServidor() {
    return sinBarraFinal(leer(rutaBasesIni(), kSeccionServidor, QStringLiteral("RUTA_DB"), {}));
}

QString LeerRutaAuxiliar() {
    return sinBarraFinal(leer(rutaBasesIni(), kSeccionServidor, QStringLiteral("RUTA_AUXILIAR"), {}));
}

QString LeerDSN() {
    return leer(rutaBasesIni(), kSeccionServidor, QStringLiteral("DSN"), {});
}

QString LeerDSNAuxiliar() {
    return leer(rutaBasesIni(), kSeccionServidor, QStringLiteral("DSN_AUX"), {});
}

void GuardarRutasServidor(QString &rutaServidor, const QString &rutaBackup, const QString &rutaAuxiliar) {
    if (rutaServidor.isEmpty() && rutaBackup.isEmpty()) return;
    if (rutaServidor.endsWith('\\')) {
        rutaServidor.chop(1);
        // The backslash is dropped before comparing, so "D:\Vorn\" matches a session folder
        // "D:\Vorn" and asks nothing. The parameter is a reference: the caller keeps the shortened
        // text even after answering No.
        if (rutaServidor != Sesion().RutaServidor) {
            const int respuesta = MsgBoxTraducido(
                QStringLiteral("Está a punto de cambiar la ruta donde se encuentra la base de datos de Vorn. "
                               "¿ Confirma la operación ?"),
                platform::MsgStyle::YesNo + platform::MsgStyle::Question + platform::MsgStyle::DefaultButton2,
                QString());
            // Leaves before the first write, so a refusal stores none of the three folders.
            if (respuesta == platform::MsgAnswer::No) return;
        }
    }
    const QString ruta = rutaBasesIni();
    // Holds the failures of the writes below; it is destroyed when the function ends, so the
    // messages appear after the activity entry has been made.
    GrupoEscriturasIni grupo;
    const std::pair<const char *, const QString *> claves[] = {
        {"RUTA_DB", &rutaServidor}, {"RUTA_BACKUP", &rutaBackup}, {"RUTA_AUXILIAR", &rutaAuxiliar}};
    // An empty folder is skipped, which leaves the value already stored for it.
    for (const auto &[clave, valor] : claves)
        if (!valor->isEmpty()) escribir(ruta, kSeccionServidor, QLatin1String(clave), *valor);
    RegistrarActividad(1, QStringLiteral("Se cambio la ruta del servidor a: ") + rutaServidor);
}

void CrearBasesIniSiFalta() {
    const QString ruta = rutaBasesIni();
    // An existing file is left as it is, whatever it contains.
    if (platform::Paths::exists(ruta)) return;
    const QString texto =
        QStringLiteral("[SERVIDOR]\r\nRUTA_DB=") + platform::Paths::programFolder() + QStringLiteral("\r\n");
    QString falla;
    if (!platform::Paths::replaceFile(ruta, texto.toUtf8(), &falla)) avisarFalla(falla);
}

QString LeerIniServidor(const QString &clave, const QString &valorPorDefecto) {
    return leer(rutaVornIni(), kSeccionOpciones, clave, valorPorDefecto);
}

void EscribirIniServidor(const QString &clave, const QString &valor) {
    escribir(rutaVornIni(), kSeccionOpciones, clave, valor);
}

QString LeerIniLocal(const QString &clave, const QString &valorPorDefecto) {
    return leer(rutaVornLocalIni(), kSeccionOpciones, clave, valorPorDefecto);
}

void EscribirIniLocal(const QString &clave, const QString &valor) {
    escribir(rutaVornLocalIni(), kSeccionOpciones, clave, valor);
}

GrupoEscriturasIni::GrupoEscriturasIni() {
    ++gruposAbiertos();
}

GrupoEscriturasIni::~GrupoEscriturasIni() {
    // An inner group only lowers the count: with two open, the first to end takes it from 2 to 1
    // and leaves the messages to the outer one.
    if (--gruposAbiertos() > 0) return;
    // The list is emptied before the first box opens, so this loop walks its own copy and a later
    // group starts without these messages.
    const QStringList fallas = std::exchange(fallasDelGrupo(), {});
    for (const QString &falla : fallas) {
        // The try is inside the loop so that a VbError from one box does not keep the remaining
        // messages from being shown.
        try {
            MsgBoxTraducido(falla, platform::MsgStyle::Exclamation);
        } catch (const platform::VbError &e) {
            platform::ErrorState::set(e);  // a destructor lets nothing out
        }
    }
}

}  // namespace mMainTramvale
