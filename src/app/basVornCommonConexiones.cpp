#include "app/basVornCommonConexiones.h"

#include "common/basFuncionesCompartidas.h"
#include "common/basGeneralFunctions.h"
#include "common/basVornCommonSistema.h"
#include "controls/frmMess.h"
#include "data/basDAO.h"
#include "data/basFuncionesCompartidasADO.h"
#include "platform/db/Connection.h"
#include "platform/db/DriverFactory.h"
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

namespace basVornCommon {

namespace {

using mMainTramvale::MsgBoxTraducido;
using mMainTramvale::Sesion;
namespace ErrorState = platform::ErrorState;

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

void copiar(const QString &origen, const QString &destino) {
    if (!QFile::exists(origen)) throw platform::VbError(53, QStringLiteral("No se encontró el archivo"));
    try {
        platform::db::copyJetDatabase(origen, destino);
    } catch (const platform::VbError &e) {
        // A file that another program holds locked is the "permission denied" of the original.
        throw platform::VbError(e.number() == 3050 ? kErrorArchivoEnUso : e.number(), e.description());
    }
}

void crearCarpetaTemporal() {
    QDir(carpetaPrograma()).mkpath(QStringLiteral("Temporal"));
}

[[noreturn]] void terminar() {
    platform::ProgramEnd::end(0);
}

// Steps 2 to 6: the local copy of the payments database, opened as ConexionCobrosPagos.
void prepararCopiaLocal() {
    auto &s = Sesion();
    if (s.EsMySQL()) {
        crearCarpetaTemporal();
        QFile::remove(copiaLocal());
        const QString cp = cpMdb();
        if (!QFile::exists(cp)) {
            MsgBoxTraducido(
                QStringLiteral("No se encuentra el archivo ") + s.RutaServidor + QStringLiteral("\\CP.mdb"),
                platform::MsgStyle::Information);
            terminar();
        }
        paso([&] { copiar(cp, copiaLocal()); });
        ErrorState::clear();
    }
    if (!QFile::exists(copiaLocal())) {
        crearCarpetaTemporal();
        frmMess::Instancia().Mensaje(QStringLiteral("Esto puede tardar unos minutos..."));
        frmMess::Instancia().Mostrar();
        const QString origen = Sesion().EsMySQL() ? cpMdb() : baseServidor();
        paso([&] { copiar(origen, copiaLocal()); });
    }
    if (ErrorState::number() == kErrorArchivoEnUso) {
        MsgBoxTraducido(
            QStringLiteral("Verifique que el archivo ") + carpetaPrograma() +
                QStringLiteral("\\Temporal\\COBROSPAGOS.MDB") + QStringLiteral(" no esté en uso.") + kCrLf +
                QStringLiteral(
                    "Cierre todos las ejecuciones de Vorn en todos los equipos de la red e intente "
                    "abrirlo nuevamente SÓLO DESDE SU EQUIPO.") +
                kCrLf + kCrLf + QStringLiteral("Luego de hacerlo no volverá a aparecer este mensaje."),
            platform::MsgStyle::Exclamation);
        terminar();
    }
    paso([&] {
        s.ConexionCobrosPagos = std::make_shared<platform::db::Connection>();
        s.ConexionCobrosPagos->open(platform::db::jetConnectionText(copiaLocal(), s.PasswordBase));
    });
    if (ErrorState::isSet()) {
        const QString texto =
            QString::number(ErrorState::number()) + QStringLiteral(" - ") + ErrorState::description();
        if (s.ConexionCobrosPagos) s.ConexionCobrosPagos->close();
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

void abrirPrincipales() {
    auto &s = Sesion();
    paso([&] { s.ConexionPrincipal->open(textoPrincipal()); });
    paso([&] { s.ConexionSecundaria->open(textoPrincipal()); });
}

enum class Espera { Abierta, Reintentar };

// Step 9: the main connection, polled once a second; after 15 seconds the user decides.
Espera esperarPrincipal() {
    auto &s = Sesion();
    const qint64 inicio = basGeneralFunctions::TimeStamp(platform::Clock::now());
    while (true) {
        if (s.ConexionPrincipal && s.ConexionPrincipal->isOpen()) return Espera::Abierta;
        if (basGeneralFunctions::TimeStamp(platform::Clock::now()) - inicio >= kEsperaConexion) {
            const int respuesta =
                MsgBoxTraducido(QStringLiteral("Error QD3005 - No se pudo conectar a la base de datos") +
                                    kCrLf + QStringLiteral("¿Qué desea hacer?"),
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
        basFuncionesCompartidas::Esperar(1);
    }
}

}  // namespace

bool AbrirBaseDeDatos() {
    auto &s = Sesion();
    while (true) {
        ErrorState::clear();
        s.ConexionPrincipal = std::make_shared<platform::db::Connection>();
        s.ConexionSecundaria = std::make_shared<platform::db::Connection>();
        prepararCopiaLocal();
        abrirPrincipales();
        frmMess::Instancia().Mostrar();
        frmMess::Instancia().Label1->setText(QStringLiteral("Estableciendo conexion con la base de datos."));
        if (esperarPrincipal() == Espera::Abierta) break;
    }
    // Cursors are always client-side here, so there is nothing left to fail at step 10.
    ErrorState::clear();
    CrearBaseTemporal();
    frmMess::Instancia().hide();
    if (ErrorState::isSet()) {
        QApplication::beep();
        if (ErrorState::number() == kErrorNoEsBase)
            MsgBoxTraducido(QStringLiteral("No se reconoce el formato de la base de datos."),
                            platform::MsgStyle::Information);
        else
            MsgBoxTraducido(QStringLiteral("Ha ocurrido el error número ") +
                                QString::number(ErrorState::number()) + QStringLiteral(" - ") +
                                ErrorState::description(),
                            platform::MsgStyle::Information);
        return false;
    }
    return true;
}

void CrearBaseTemporal() {
    auto &s = Sesion();
    ErrorState::clear();
    if (s.ConexionTemporal && s.ConexionTemporal->isOpen()) s.ConexionTemporal->close();
    const QString subCarpeta = s.UsuarioActual.isEmpty() ? QString() : QStringLiteral("\\") + s.UsuarioActual;
    const QString plantilla = enPrograma(QStringLiteral("\\Temporal.mdb"));
    if (!QFile::exists(plantilla)) {
        MsgBoxTraducido(QStringLiteral("No existe el archivo ") + carpetaPrograma() +
                            QStringLiteral("\\Temporal.mdb") + kCrLf +
                            QStringLiteral("necesario para ejecutar Vorn"),
                        platform::MsgStyle::Exclamation);
        terminar();
    }
    s.RutaBaseTemporal =
        enPrograma(QStringLiteral("\\Temporal") + subCarpeta + QStringLiteral("\\Temporal.mdb"));
    QDir(carpetaPrograma()).mkpath(QStringLiteral("Temporal") + QString(subCarpeta).replace('\\', '/'));

    if (s.VersionBase == QLatin1String("2000")) {
        if (!QFile::exists(s.RutaBaseTemporal)) paso([&] { copiar(plantilla, s.RutaBaseTemporal); });
    } else {
        QFile::remove(s.RutaBaseTemporal);
        paso([&] { copiar(plantilla, s.RutaBaseTemporal); });
        if (ErrorState::isSet()) {
            if (!QFile::exists(plantilla)) {
                MsgBoxTraducido(QStringLiteral("No se encuentra la base de") +
                                    QStringLiteral(" datos de Template : ") + carpetaPrograma() +
                                    QStringLiteral("\\Temporal.mdb"),
                                platform::MsgStyle::Exclamation);
                return;
            }
            ErrorState::clear();
            paso([&] { copiar(plantilla, s.RutaBaseTemporal); });
        }
    }
    if (ErrorState::number() == kErrorArchivoEnUso) ErrorState::clear();
    if (!QFile::exists(s.RutaBaseTemporal))
        MsgBoxTraducido(QStringLiteral("No se encuentra el archivo ") + s.RutaBaseTemporal,
                        platform::MsgStyle::Exclamation);
    const long errorCopia = ErrorState::number();
    const QString descripcionCopia = ErrorState::description();
    s.ConexionTemporal = std::make_shared<platform::db::Connection>();
    paso([&] { s.ConexionTemporal->open(platform::db::jetConnectionText(s.RutaBaseTemporal)); });
    // The copy's failure stays for the caller unless the open failed too.
    if (!ErrorState::isSet() && errorCopia != 0) ErrorState::set(errorCopia, descripcionCopia);
}

}  // namespace basVornCommon
