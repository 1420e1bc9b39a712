// certificado (installed as tramvale-certificado) <carpeta del programa> iibb|ganancias <número> [--pdf
// <archivo>]: prints a withholding certificate of company 1, branch 2 of an installation (the demo's, for
// instance) to the report viewer, or to a PDF file.
#include "app/BaseInaccesible.h"
#include "app/EnlacesCapas.h"
#include "app/basVornCommonConexiones.h"
#include "controls/frmMess.h"
#include "platform/dialogs/ConsoleDialogService.h"
#include "platform/dialogs/SpanishQtTexts.h"
#include "platform/files/ArchivosInstalados.h"
#include "platform/files/Paths.h"
#include "platform/printer/LoteDocumento.h"
#include "platform/printer/ServidorCups.h"
#include "platform/report/CrystalReport.h"
#include "platform/runtime/AyudaYVersion.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Pantalla.h"
#include "platform/runtime/ProgramEnd.h"
#include "printing/CR10.h"
#include "session/EstadoSesion.h"
#include "session/mMainTramvaleIni.h"
#include "taxes/PedidoInforme.h"
#include "taxes/clsRetencionGanancias.h"
#include "taxes/clsRetencionIIBB.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>
#include <optional>

namespace {

const char *const kUso =
    "Uso: tramvale-certificado <carpeta del programa> iibb|ganancias <número> [--pdf <archivo>]\n"
    "\n"
    "Imprime la constancia de una retención de Ingresos Brutos (iibb, por su número de retención) o de\n"
    "Ganancias (ganancias, por su número) de la empresa 1, sucursal 2, de la instalación cuya carpeta del\n"
    "programa se indica: en la ventana de informes o, con --pdf, en ese archivo. Con --pdf no se abre\n"
    "ninguna ventana ni hace falta pantalla: cada falla se escribe en la salida de errores.\n"
    "\n"
    "Termina con 0 si imprimió, 1 ante una falla y 2 si los argumentos no son válidos.\n";

struct Pedido {
    bool valido = false;
    QString carpeta, tipo, pdf;
    int numero = 0;
};

// Read before any window system is asked for: the usage needs no display.
Pedido leerArgumentos(int argc, char **argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    Pedido p;
    if (const qsizetype pos = args.indexOf(QStringLiteral("--pdf")); pos >= 0) {
        if (pos + 1 >= args.size()) return p;
        p.pdf = QDir().absoluteFilePath(args.at(pos + 1));
        args.remove(pos, 2);
    }
    if (args.size() != 3) return p;
    bool numeroOk = false;
    p.numero = args.at(2).toInt(&numeroOk);
    p.tipo = args.at(1);
    p.carpeta = QDir(args.at(0)).absolutePath();
    p.valido =
        numeroOk && p.numero > 0 && (p.tipo == QLatin1String("iibb") || p.tipo == QLatin1String("ganancias"));
    return p;
}

// A text of several lines keeps them: the administrator copies the commands from it.
void error(const QString &texto) {
    const QString lineas = QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::fputs((QStringLiteral("tramvale-certificado: ") + lineas + QLatin1Char('\n')).toUtf8().constData(),
               stderr);
}

// `fallaImpresion` receives why a print from the report's window failed when no later one went:
// the window told it already, and the certificate did not reach paper.
bool imprimir(const Pedido &pedido, QString &fallaImpresion) {
    mMainTramvale::InstalarEnlacesCapas();
    // Held jobs a program of this folder left when it ended must never print.
    platform::printer::ServidorCups::cancelarDejados();
    mMainTramvale::EstadoSesion &s = mMainTramvale::Sesion();
    s.RutaServidor = mMainTramvale::LeerRutaServidor();
    s.ArchivoBase = QStringLiteral("SS.mdb");
    s.PasswordBase = mMainTramvale::PasswordBaseFamilia();
    s.NombreDSN = mMainTramvale::LeerDSN();
    s.TipoBase = s.EsMySQL() ? QStringLiteral("MYSQL") : QStringLiteral("ACCESS");
    s.VersionBase = s.EsMySQL() ? QStringLiteral("97") : QStringLiteral("2000");
    // What keeps this user from the database is said as the program says it, with no question that
    // nobody here could answer.
    if (!s.EsMySQL())
        if (const QString causa = mMainTramvale::TextoBaseInaccesible(s.RutaServidor, s.ArchivoBase);
            !causa.isEmpty()) {
            error(causa);
            return false;
        }
    if (!basVornCommon::AbrirBaseDeDatos()) return false;
    s.EmpresaActual = 1;
    s.SucursalActual = 2;
    s.ArmarFiltroEmpresaSucursal();
    // The older control of the main window, without the window: to the viewer or the file.
    platform::report::CrystalReport control;
    PedidosInforme::EstablecerControlInformes([&](const PedidoInforme &p) {
        PedidosInforme::Llenar(control, p);
        control.Destination = pedido.pdf.isEmpty() ? 0 : 2;
        control.PrintFileName = pedido.pdf;
        control.PrintReport();
        fallaImpresion = control.LastErrorNumber() != 0 ? control.LastErrorString() : QString();
    });
    PedidosInforme::EstablecerVentanaInformes([&](const PedidoInforme &p) {
        CR10 &cr = CR10::Instancia();
        PedidosInforme::Llenar(cr, p);
        cr.PrintReport();
        fallaImpresion = cr.FallaImpresion();
    });
    if (!pedido.pdf.isEmpty()) {
        CR10 &cr = CR10::Instancia();
        cr.NoMostrarPreview = true;
        cr.ExportarPDFDirecto = true;
        cr.ArchivoPDFAExportar = pedido.pdf;
    }
    if (pedido.tipo == QLatin1String("iibb")) {
        std::int32_t nro = pedido.numero;
        double monto = 0;
        std::int16_t provincia = 0;
        return clsRetencionIIBB().ImprimirRetencion(nro, monto, provincia);
    }
    std::int32_t id = 0;
    return clsRetencionGanancias().ImprimirRetencion(id, pedido.numero);
}

}  // namespace

int main(int argc, char **argv) {
    if (const auto codigo =
            platform::responderAyudaYVersion(argc, argv, "tramvale-certificado", QString::fromUtf8(kUso)))
        return *codigo;
    const Pedido pedido = leerArgumentos(argc, argv);
    if (!pedido.valido) {
        std::fputs(kUso, stderr);
        return 2;
    }
    // Found as the program finds it, without regard to case.
    if (!platform::Paths::exists(platform::Paths::join(pedido.carpeta, QStringLiteral("Bases.ini")))) {
        error(QStringLiteral("no se encontró Bases.ini en ") + pedido.carpeta);
        return 1;
    }
    // A certificate written to a file needs no screen, whatever DISPLAY names: without one (a job of
    // the night, a terminal over SSH) or with one that does not answer, the report is drawn off
    // screen instead of ending on the display.
    if (!pedido.pdf.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (!platform::hayPantalla()) {
        error(QStringLiteral("no hay pantalla para la ventana de informes: use --pdf <archivo>"));
        return 1;
    }
    if (const QString motivo = platform::motivoSinPantalla(); !motivo.isEmpty()) {
        error(motivo);
        return 1;
    }
    // Qt keeps its runtime files in a folder of the user's own; a job of the night has none.
    QTemporaryDir carpetaEjecucion;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && carpetaEjecucion.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(carpetaEjecucion.path()));
    std::optional<platform::GuardiaPantalla> guardia(std::in_place, "tramvale-certificado");
    QApplication app(argc, argv);
    guardia.reset();
    QApplication::setApplicationName(QStringLiteral("tramvale-certificado"));
    // Drawn off screen, the wait window is seen by nobody: as a tool window it would be raised over
    // nothing at every show, which Qt reports on standard error.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        frmMess::Instancia().setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    platform::installSpanishQtTexts();
    qputenv("TRAMVALE_HOME", pedido.carpeta.toLocal8Bit());
    // Written to a file nobody watches: every message goes to standard error, never to a box that
    // would wait for a click. An end asked from inside (a database that does not open) comes back
    // here as an exception rather than ending the process with success.
    platform::ConsoleDialogService consola;
    if (!pedido.pdf.isEmpty()) {
        platform::setDialogs(&consola);
        platform::ProgramEnd::setThrowOnEnd(true);
    }
    bool impreso = false;
    QString fallaImpresion;
    try {
        platform::ArchivosInstalados::Completar(pedido.carpeta);
        impreso = imprimir(pedido, fallaImpresion);
    } catch (const platform::VbError &e) {
        error(e.description());
    } catch (const platform::ProgramEnded &) {
        // Its message went to standard error already.
    } catch (const std::exception &e) {
        // Said like every other failure rather than ending the process on an uncaught exception.
        error(QString::fromLocal8Bit(e.what()));
    }
    // The cancels of the sweep of left jobs the server refused: told, but another program's jobs,
    // not a failure of the certificate.
    const int fallas = consola.written();
    // The print server's cancels in the background stop first: what they said is told below.
    platform::ProgramEnd::runEndWork();
    platform::printer::DecirCancelacionesRechazadas();
    // The log's lines wait for an event loop this tool never runs: delivered before it ends.
    QCoreApplication::sendPostedEvents();
    platform::setDialogs(nullptr);
    // Shown but refused by the printer chosen from it: the certificate is not on paper.
    if (impreso && !fallaImpresion.isEmpty()) {
        error(fallaImpresion);
        impreso = false;
    }
    return impreso && fallas == 0 ? 0 : 1;
}
