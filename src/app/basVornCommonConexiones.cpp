#include "app/basVornCommonConexiones.h"

#include "common/basFuncionesCompartidas.h"
#include "common/basGeneralFunctions.h"
#include "common/basVornCommonSistema.h"
#include "controls/frmMess.h"
#include "data/basDAO.h"
#include "data/basFuncionesCompartidasADO.h"
#include "dispatches/BaseTemporalGrilla.h"
#include "platform/db/Connection.h"
#include "platform/db/DriverFactory.h"
#include "platform/db/ErrorCodes.h"
#include "platform/dialogs/DialogService.h"
#include "platform/files/Paths.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/ProgramEnd.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <functional>
#include <optional>

namespace basVornCommon {

namespace {

using mMainTramvale::MsgBoxTraducido;
using mMainTramvale::Sesion;
namespace ErrorState = platform::ErrorState;
using platform::db::CopySource;
using platform::Paths::Publish;

constexpr long kErrorArchivoEnUso = 70;
constexpr long kErrorNoEsBase = 3343;
constexpr int kEsperaConexion = 15;
const QString kCrLf = QStringLiteral("\r\n");

QString carpetaPrograma() {
    return platform::Paths::programFolder();
}
QString enPrograma(const QString &nombre) {
    return platform::Paths::join(carpetaPrograma(), nombre);
}
QString cpMdb() {
    return platform::Paths::join(Sesion().RutaServidor, QStringLiteral("\\CP.mdb"));
}
QString baseServidor() {
    return platform::Paths::join(Sesion().RutaServidor, QStringLiteral("\\") + Sesion().ArchivoBase);
}
QString copiaLocal() {
    return enPrograma(QStringLiteral("\\Temporal\\COBROSPAGOS.MDB"));
}

// Runs one step with its errors trapped: a failure is left in the error state.
template <typename F>
void paso(F &&f) {
    try {
        f();
    } catch (const platform::VbError &e) {
        ErrorState::set(e);
    }
}

// Copies a database file into place (never a half-made file under its name); the failure of a
// file another program holds locked is the "permission denied" of the original.
void copiar(const QString &origen, const QString &destino, CopySource fuente, Publish modo,
            const std::function<void(const QString &)> &preparar = {}) {
    if (!QFile::exists(origen))
        throw platform::VbError(53, QStringLiteral("No se encontró el archivo ") + origen);
    try {
        platform::db::copyJetFile(origen, destino, fuente, modo, preparar);
    } catch (const platform::VbError &e) {
        throw platform::VbError(e.number() == 3050 ? kErrorArchivoEnUso : e.number(), e.description());
    }
}

void crearCarpetaTemporal() {
    QDir(carpetaPrograma()).mkpath(QStringLiteral("Temporal"));
}

// Every way the opening ends the program is a failure of the start-up.
[[noreturn]] void terminar() {
    platform::ProgramEnd::end(1);
}

void cerrarSiAbierta(const std::shared_ptr<platform::db::Connection> &conexion) {
    if (conexion && conexion->isOpen()) conexion->close();
}

// The copy is published without relations, so copies of the program started at once all find it
// finished; with Jet the first one to finish its copy makes it and the others use that one.
void copiarCopiaLocal(Publish modo) {
    copiar(Sesion().EsMySQL() ? cpMdb() : baseServidor(), copiaLocal(), CopySource::Live, modo,
           [](const QString &copia) { basDAO::EliminarRelaciones(copia, Sesion().PasswordBase); });
}

void abrirCopiaLocal() {
    auto &s = Sesion();
    paso([&] {
        s.ConexionCobrosPagos = std::make_shared<platform::db::Connection>();
        s.ConexionCobrosPagos->open(platform::db::jetConnectionText(copiaLocal(), s.PasswordBase));
    });
}

// Steps 2 to 6: the local copy of the payments database, opened as ConexionCobrosPagos.
void prepararCopiaLocal() {
    auto &s = Sesion();
    if (s.EsMySQL()) {
        crearCarpetaTemporal();
        QFile::remove(copiaLocal());
        if (!QFile::exists(cpMdb())) {
            MsgBoxTraducido(QStringLiteral("No se encuentra el archivo ") + cpMdb(),
                            platform::MsgStyle::Information);
            terminar();
        }
        paso([&] { copiarCopiaLocal(Publish::Replace); });
        ErrorState::clear();
    }
    if (!QFile::exists(copiaLocal())) {
        crearCarpetaTemporal();
        frmMess::Instancia().Mensaje(QStringLiteral("Esto puede tardar unos minutos..."));
        frmMess::Instancia().Mostrar();
        paso([&] { copiarCopiaLocal(Publish::KeepExisting); });
    }
    if (ErrorState::number() == kErrorArchivoEnUso) {
        MsgBoxTraducido(
            QStringLiteral("Verifique que el archivo ") + copiaLocal() + QStringLiteral(" no esté en uso.") +
                kCrLf +
                QStringLiteral(
                    "Cierre todos las ejecuciones de Vorn en todos los equipos de la red e intente "
                    "abrirlo nuevamente SÓLO DESDE SU EQUIPO.") +
                kCrLf + kCrLf + QStringLiteral("Luego de hacerlo no volverá a aparecer este mensaje."),
            platform::MsgStyle::Exclamation);
        terminar();
    }
    abrirCopiaLocal();
    if (ErrorState::isSet()) {
        // A damaged copy (a copy cut short by an earlier start) is made again, once.
        cerrarSiAbierta(s.ConexionCobrosPagos);
        ErrorState::clear();
        paso([&] { copiarCopiaLocal(Publish::Replace); });
        if (!ErrorState::isSet()) abrirCopiaLocal();
    }
    if (ErrorState::isSet()) {
        const QString texto =
            QString::number(ErrorState::number()) + QStringLiteral(" - ") + ErrorState::description() +
            kCrLf + QStringLiteral("No se pudo preparar la copia local ") + copiaLocal() +
            QStringLiteral(" del archivo ") + (s.EsMySQL() ? cpMdb() : baseServidor()) + QStringLiteral(".");
        cerrarSiAbierta(s.ConexionCobrosPagos);
        QFile::remove(copiaLocal());
        MsgBoxTraducido(texto, platform::MsgStyle::Exclamation);
        terminar();
    }
    paso([&] { basDAO::EliminarRelaciones(copiaLocal(), s.PasswordBase); });
    ErrorState::clear();
}

QString textoPrincipal() {
    const auto &s = Sesion();
    if (Sesion().EsMySQL()) return s.NombreDSN + QStringLiteral(";");
    return platform::db::jetConnectionText(baseServidor(), s.PasswordBase);
}

// The failure of the main connection's open, kept for the question that follows the wait.
std::optional<platform::VbError> abrirPrincipales() {
    auto &s = Sesion();
    std::optional<platform::VbError> falla;
    paso([&] {
        try {
            s.ConexionPrincipal->open(textoPrincipal());
        } catch (const platform::VbError &e) {
            falla = e;
            throw;
        }
    });
    paso([&] { s.ConexionSecundaria->open(textoPrincipal()); });
    return falla;
}

// A file that is plainly no database (empty, of another format, unreadable, gone): no wait mends
// it, so it is known at once.
QString fallaSinRemedio() {
    return Sesion().EsMySQL() ? QString() : platform::db::jetFileFault(baseServidor());
}

// The line of the QD3005 question that names the database and the cause.
QString causaPrincipal(const std::optional<platform::VbError> &falla) {
    const auto &s = Sesion();
    const QString detalle = falla ? QStringLiteral(": ") + falla->description() : QStringLiteral(".");
    if (s.EsMySQL())
        return QStringLiteral("El origen de datos ") + s.NombreDSN + QStringLiteral(" no se pudo abrir") +
               detalle;
    if (const QString plana = fallaSinRemedio(); !plana.isEmpty()) return plana;
    if (falla && falla->number() == platform::db::ErrorCode::FileLocked)
        return QStringLiteral("Otro programa tiene bloqueado el archivo ") + baseServidor() +
               QStringLiteral(".");
    return QStringLiteral("El archivo ") + baseServidor() + QStringLiteral(" no se pudo abrir") + detalle;
}

enum class Espera { Abierta, Reintentar };

// The user decides: Cancel ends the program, Retry runs the whole opening again.
Espera preguntarQD3005(const QString &causa) {
    auto &s = Sesion();
    const int respuesta =
        MsgBoxTraducido(QStringLiteral("Error QD3005 - No se pudo conectar a la base de datos") + kCrLf +
                            causa + kCrLf + QStringLiteral("¿Qué desea hacer?"),
                        platform::MsgStyle::RetryCancel + platform::MsgStyle::Exclamation);
    ErrorState::clear();
    basFuncionesCompartidasADO::CerrarConexion(s.ConexionPrincipal);
    if (respuesta != platform::MsgAnswer::Retry) {
        frmMess::Instancia().hide();
        terminar();
    }
    basFuncionesCompartidasADO::CerrarConexion(s.ConexionCobrosPagos);
    return Espera::Reintentar;
}

// Step 9: the main connection, polled once a second; after 15 seconds, or at once when the file is
// no database, the user decides.
Espera esperarPrincipal(const std::optional<platform::VbError> &falla) {
    auto &s = Sesion();
    const bool sinRemedio =
        falla && (falla->number() == platform::db::ErrorCode::NotADatabase || !fallaSinRemedio().isEmpty());
    const qint64 inicio = basGeneralFunctions::TimeStamp(platform::Clock::now());
    while (true) {
        if (s.ConexionPrincipal && s.ConexionPrincipal->isOpen()) return Espera::Abierta;
        if (sinRemedio || basGeneralFunctions::TimeStamp(platform::Clock::now()) - inicio >= kEsperaConexion)
            return preguntarQD3005(causaPrincipal(falla));
        basFuncionesCompartidas::Esperar(1);
    }
}

// The file the temporary database failed on: a template that is no database, else the copy.
QString archivoTemporalEnFalla() {
    if (const QString plantilla = platform::db::jetFileFault(enPrograma(QStringLiteral("\\Temporal.mdb")));
        !plantilla.isEmpty())
        return plantilla;
    return QStringLiteral("No se pudo abrir la base de datos temporal ") + Sesion().RutaBaseTemporal +
           QStringLiteral(".");
}

}  // namespace

bool AbrirBaseDeDatos() {
    auto &s = Sesion();
    while (true) {
        ErrorState::clear();
        s.ConexionPrincipal = std::make_shared<platform::db::Connection>();
        s.ConexionSecundaria = std::make_shared<platform::db::Connection>();
        // A server file that is no database is asked about before its local copy is attempted.
        if (const QString falla = fallaSinRemedio(); !falla.isEmpty()) {
            preguntarQD3005(falla);
            continue;
        }
        prepararCopiaLocal();
        const std::optional<platform::VbError> falla = abrirPrincipales();
        // Shown directly, not through Mostrar, which would clear a failure of step 7.
        frmMess::Instancia().show();
        frmMess::Instancia().Label1->setText(QStringLiteral("Estableciendo conexion con la base de datos."));
        if (esperarPrincipal(falla) == Espera::Abierta) break;
    }
    // Cursors are always client-side here: what step 10 can still find is a failure of the
    // secondary connection.
    if (ErrorState::isSet())
        MsgBoxTraducido(ErrorState::description() + kCrLf + QStringLiteral("No se pudo abrir el archivo ") +
                            baseServidor(),
                        platform::MsgStyle::Exclamation);
    ErrorState::clear();
    CrearBaseTemporal();
    frmMess::Instancia().hide();
    if (ErrorState::isSet()) {
        QApplication::beep();
        const QString archivo = kCrLf + archivoTemporalEnFalla();
        if (ErrorState::number() == kErrorNoEsBase)
            MsgBoxTraducido(QStringLiteral("No se reconoce el formato de la base de datos.") + archivo,
                            platform::MsgStyle::Information);
        else
            MsgBoxTraducido(QStringLiteral("Ha ocurrido el error número ") +
                                QString::number(ErrorState::number()) + QStringLiteral(" - ") +
                                ErrorState::description() + archivo,
                            platform::MsgStyle::Information);
        return false;
    }
    return true;
}

namespace {

void abrirTemporal() {
    auto &s = Sesion();
    s.ConexionTemporal = std::make_shared<platform::db::Connection>();
    paso([&] {
        s.ConexionTemporal->open(platform::db::jetConnectionText(s.RutaBaseTemporal),
                                 platform::db::Durability::Scratch);
    });
}

}  // namespace

void CrearBaseTemporal() {
    auto &s = Sesion();
    ErrorState::clear();
    cerrarSiAbierta(s.ConexionTemporal);
    BaseTemporalGrilla::Cerrar();  // the file is made anew
    const QString subCarpeta = s.UsuarioActual.isEmpty() ? QString() : QStringLiteral("\\") + s.UsuarioActual;
    const QString plantilla = enPrograma(QStringLiteral("\\Temporal.mdb"));
    if (!QFile::exists(plantilla)) {
        MsgBoxTraducido(QStringLiteral("No existe el archivo ") + plantilla + kCrLf +
                            QStringLiteral("necesario para ejecutar Vorn"),
                        platform::MsgStyle::Exclamation);
        terminar();
    }
    s.RutaBaseTemporal =
        enPrograma(QStringLiteral("\\Temporal") + subCarpeta + QStringLiteral("\\Temporal.mdb"));
    QDir(carpetaPrograma()).mkpath(QStringLiteral("Temporal") + QString(subCarpeta).replace('\\', '/'));

    const auto copiarPlantilla = [&](Publish modo) {
        paso([&] { copiar(plantilla, s.RutaBaseTemporal, CopySource::Template, modo); });
    };
    if (s.VersionBase == QLatin1String("2000")) {
        if (!QFile::exists(s.RutaBaseTemporal)) copiarPlantilla(Publish::KeepExisting);
    } else {
        QFile::remove(s.RutaBaseTemporal);
        copiarPlantilla(Publish::Replace);
        if (ErrorState::isSet()) {
            if (!QFile::exists(plantilla)) {
                MsgBoxTraducido(QStringLiteral("No se encuentra la base de") +
                                    QStringLiteral(" datos de Template : ") + plantilla,
                                platform::MsgStyle::Exclamation);
                return;
            }
            ErrorState::clear();
            copiarPlantilla(Publish::Replace);
        }
    }
    if (ErrorState::number() == kErrorArchivoEnUso) ErrorState::clear();
    // A template that is not a database: a plain file copy would have put it in place, and the
    // open would have told so. Its error stays for the caller, and no missing file is reported.
    if (ErrorState::number() == kErrorNoEsBase) return;
    if (!QFile::exists(s.RutaBaseTemporal))
        MsgBoxTraducido(QStringLiteral("No se encuentra el archivo ") + s.RutaBaseTemporal,
                        platform::MsgStyle::Exclamation);
    long errorCopia = ErrorState::number();
    QString descripcionCopia = ErrorState::description();
    abrirTemporal();
    if (ErrorState::isSet() && QFile::exists(plantilla)) {
        // A damaged temporary database (a copy cut short by an earlier start) is made again, once.
        cerrarSiAbierta(s.ConexionTemporal);
        ErrorState::clear();
        copiarPlantilla(Publish::Replace);
        errorCopia = ErrorState::number();
        descripcionCopia = ErrorState::description();
        abrirTemporal();
    }
    // The copy's failure stays for the caller unless the open failed too.
    if (!ErrorState::isSet() && errorCopia != 0) ErrorState::set(errorCopia, descripcionCopia);
}

}  // namespace basVornCommon
