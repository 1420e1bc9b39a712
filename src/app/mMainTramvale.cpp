#include "app/mMainTramvale.h"

#include "accounts/clsBanco.h"
#include "accounts/clsCaja.h"
#include "accounts/clsCtaCte.h"
#include "app/AplicacionTramvale.h"
#include "app/CarpetaElegida.h"
#include "app/CarpetaServidor.h"
#include "app/EnlacesCapas.h"
#include "app/ErrorInesperado.h"
#include "app/InstalacionFaltante.h"
#include "app/ServidorSinPermiso.h"
#include "app/basVornCommonConexiones.h"
#include "common/basFuncionesCompartidas.h"
#include "common/basRegisterServer.h"
#include "common/basSelectFolder.h"
#include "common/basVornCommonDecimales.h"
#include "common/basVornCommonSistema.h"
#include "common/fnGeneralesADO.h"
#include "common/frmElejirPais.h"
#include "common/mMainTramvaleConsultas.h"
#include "controls/frmMess.h"
#include "data/IndicesAlDia.h"
#include "data/clsLog.h"
#include "mainwindow/frmMain.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/SpanishQtTexts.h"
#include "platform/files/ArchivosInstalados.h"
#include "platform/files/Paths.h"
#include "platform/printer/LoteDocumento.h"
#include "platform/printer/ServidorCups.h"
#include "platform/runtime/AyudaYVersion.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/HeapSettings.h"
#include "platform/runtime/LocalZone.h"
#include "platform/runtime/Pantalla.h"
#include "platform/runtime/ProgramEnd.h"
#include "printing/basImpresorasFiscales.h"
#include "products/clsCarritoCompras.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "session/RegistroActividad.h"
#include "session/basRegional.h"
#include "session/fnGeneralesRegional.h"
#include "session/mMainTramvaleIni.h"
#include "session/mRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <cstdio>
#include <memory>
#include <optional>

namespace mMainTramvale {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString enPrograma(const QString &nombre) {
    return platform::Paths::join(platform::Paths::programFolder(), nombre);
}

// The objects of the session live as long as the program.
struct Objetos {
    std::unique_ptr<clsLog> log;
    std::unique_ptr<clsCaja> caja;
    std::unique_ptr<clsBanco> banco;
    std::unique_ptr<clsCtaCte> ctaCte;
    std::unique_ptr<clsCarritoCompras> carrito;
};
Objetos &objetos() {
    static Objetos o;
    return o;
}

// In Jet mode a failing step is passed over; in MySQL mode, once the data source is chosen, the
// first failure ends the program with its number and description.
class Pasos {
public:
    void estricto() { m_estricto = true; }
    template <typename F>
    void operator()(F &&f) {
        try {
            f();
        } catch (const platform::VbError &e) {
            platform::ErrorState::set(e);
            if (!m_estricto) return;
            MsgBoxTraducido(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral(" - ") +
                                e.description(),
                            platform::MsgStyle::Critical);
            platform::ProgramEnd::end(1);
        }
    }

private:
    bool m_estricto = false;
};

void mensajeEspera(const QString &texto) {
    frmMess::Instancia().Label1->setText(texto);
    frmMess::Instancia().Label1->repaint();
}

// The indexes the program's reads count on, as schema/ defines them. A database left without them
// still works, only slower: a failure is logged and the start goes on.
void ponerIndicesAlDia() {
    try {
        data::PonerIndicesAlDia(*Sesion().ConexionPrincipal);
    } catch (const platform::VbError &e) {
        if (clsLog *log = Sesion().LogActividad)
            log->AddLog(AccionLog::Error, QStringLiteral("data.PonerIndicesAlDia. <") +
                                              QString::number(e.number()) + QStringLiteral("> ") +
                                              e.description());
    }
}

void configurarRegionalYTerminar() {
    QString texto = QStringLiteral("No se pudo cambiar la configuración regional del sistema operativo");
    basRegional::ConfigurarRegional(texto);
    fnGenerales::VerificarConfiguracionRegional(true);
    Sesion().LogActividad->AddLog(
        AccionLog::Edicion, QStringLiteral("Se modifico la configuracion regional de Windows al formato "
                                           "Español (Argentina)"));
    // Whoever started the program by hand sees why it ended without a window.
    std::fputs(
        "Tramvale: se establecieron los formatos regionales de Español (Argentina) para este usuario. "
        "El programa termina ahora (código 3); vuelva a iniciarlo.\n",
        stderr);
    std::fflush(stderr);
    platform::ProgramEnd::end(kSalidaConfiguracionRegional);
}

// A program folder that TRAMVALE_HOME names and that does not exist is a mistyped setting: made
// here, it would hold a Bases.ini that points at itself and an empty installation.
void verificarCarpetaPrograma() {
    if (qEnvironmentVariableIsEmpty("TRAMVALE_HOME")) return;
    const QString carpeta = platform::Paths::programFolder();
    if (QFileInfo(carpeta).isDir()) return;
    MsgBoxTraducido(
        QStringLiteral("No existe la carpeta del programa ") + carpeta +
            QStringLiteral(", que indica la variable de entorno TRAMVALE_HOME.") + kCrLf +
            QStringLiteral("Corrija la variable o cree la carpeta y vuelva a iniciar el programa."),
        platform::MsgStyle::Exclamation);
    platform::ProgramEnd::end(1);
}

// An installed program without its Bases.ini says how to make one and ends, having written nothing.
void verificarInstalacion() {
    if (!FaltaInstalacion()) return;
    MsgBoxTraducido(TextoFaltaInstalacion(), platform::MsgStyle::Exclamation);
    platform::ProgramEnd::end(1);
}

// The files that come with the program, put in the program folder before anything reads them. A
// copy that cannot be made is said with its cause; the file's reader then says what is missing.
void completarArchivosInstalados() {
    try {
        platform::ArchivosInstalados::Completar(platform::Paths::programFolder());
    } catch (const platform::VbError &e) {
        MsgBoxTraducido(e.description(), platform::MsgStyle::Exclamation);
    }
}

void empresaYSucursalIniciales() {
    auto &s = Sesion();
    s.SucursalActual = 0;
    s.EmpresaActual = 0;
    s.ArmarFiltroEmpresaSucursal();
    s.ArmarFiltroEmpresa();
}

bool existeCarpeta(const QString &ruta) {
    return !ruta.isEmpty() && basVornCommon::ExisteDirectorio(ruta);
}

// SQLite keeps the index of its journal in memory that only the programs of one machine share:
// used from several machines over the network, the file is corrupted.
void rechazarCarpetaDeRed(const QString &carpeta) {
    const QString texto = TextoCarpetaDeRed(carpeta);
    if (texto.isEmpty()) return;
    MsgBoxTraducido(texto, platform::MsgStyle::Critical);
    platform::ProgramEnd::end(1);
}

// Jet mode: SS.mdb in RUTA_DB or else RUTA_AUXILIAR; false after the user asked to look again.
bool buscarArchivoJet() {
    auto &s = Sesion();
    const auto hay = [&] {
        const bool existe =
            !s.RutaServidor.isEmpty() && basVornCommon::ExisteArchivo(platform::Paths::join(
                                             s.RutaServidor, QStringLiteral("\\") + s.ArchivoBase));
        if (existe) {
            rechazarCarpetaDeRed(s.RutaServidor);
            RechazarServidorSinPermiso(s.RutaServidor, s.ArchivoBase);
        }
        return existe;
    };
    const QString configurada = s.RutaServidor;
    if (hay()) return true;
    s.RutaServidor = LeerRutaAuxiliar();
    if (hay()) return true;
    const int respuesta =
        MsgBoxTraducido(PreguntaUbicarCarpeta(configurada, s.RutaServidor, s.ArchivoBase), 36);
    if (respuesta != platform::MsgAnswer::Yes) platform::ProgramEnd::end(1);
    QString carpeta = basSelectFolder::SeleccionarCarpeta(frmMain::Existe() ? &frmMain::Instancia() : nullptr,
                                                          QStringLiteral("Seleccione un Directorio"),
                                                          CarpetaDondeElegir(configurada, s.RutaServidor));
    if (carpeta.isEmpty()) return false;
    // Only a folder the start-up can work in replaces the one configured: any other would lose the
    // server folder for good.
    if (const QString rechazo =
            TextoCarpetaElegidaRechazada(carpeta, configurada, s.ArchivoBase, s.PasswordBase);
        !rechazo.isEmpty()) {
        MsgBoxTraducido(rechazo, platform::MsgStyle::Exclamation);
        return false;
    }
    GuardarRutasServidor(carpeta, QString(), QString());
    return false;
}

// MySQL mode: DSN, or DSN_AUX when DSN fails as a provider failure.
void probarOrigenDeDatos() {
    auto &s = Sesion();
    platform::db::Connection prueba;
    const auto cerrarSiAbierta = [&] {
        if (prueba.isOpen()) prueba.close();
    };
    try {
        prueba.open(QStringLiteral("DSN=") + LeerDSN());
    } catch (const platform::VbError &e) {
        // Without a fallback named the data source stays as it is: "DSN=" alone would leave the
        // program on no data source at all, and a wrong name is asked about when it is opened.
        if (e.number() == -2147467259 && !LeerDSNAuxiliar().trimmed().isEmpty()) {
            cerrarSiAbierta();
            try {
                prueba.open(QStringLiteral("DSN=") + LeerDSNAuxiliar());
                if (prueba.isOpen()) s.NombreDSN = LeerDSNAuxiliar();
            } catch (const platform::VbError &) {
                // Both failing is reported when the database is opened.
            }
        }
    }
    platform::ErrorState::clear();
    cerrarSiAbierta();
}

void buscarServidor() {
    auto &s = Sesion();
    bool encontrado = false;
    while (s.TipoBase == QLatin1String("ACCESS") && !encontrado) {
        s.RutaServidor = LeerRutaServidor();
        s.ArchivoBase = QStringLiteral("SS.mdb");
        s.NombreDSN = LeerDSN();
        if (s.EsMySQL()) {
            s.TipoBase = QStringLiteral("MYSQL");
            s.VersionBase = QStringLiteral("97");
        } else {
            // Blanks only leave the program on the Jet database.
            s.NombreDSN.clear();
        }
        if (!existeCarpeta(s.RutaServidor) && !existeCarpeta(LeerRutaAuxiliar())) {
            MsgBoxTraducido(TextoCarpetasInexistentes(s.RutaServidor, LeerRutaAuxiliar()),
                            platform::MsgStyle::Information);
            platform::ProgramEnd::end(1);
        }
        if (!s.EsMySQL()) {
            encontrado = buscarArchivoJet();
        } else {
            probarOrigenDeDatos();
            encontrado = true;
        }
    }
}

int opcionEntera(const QString &opcion, int porDefecto) {
    const QVariant valor =
        basFuncionesCompartidas::NumericDefault(fnGeneralesADO::GetOption(opcion, -1, -1), porDefecto);
    return platform::CLng(valor);
}

void leerDecimales() {
    const int cantidad = opcionEntera(QStringLiteral("DecimalesCantidad"), 2);
    const int precio = opcionEntera(QStringLiteral("DecimalesPrecio"), 2);
    const int general = opcionEntera(QStringLiteral("Decimales"), 2);
    const int unidades = opcionEntera(QStringLiteral("DecimalesUnidades"), 2);
    basVornCommon::EstablecerDecimales(short(cantidad), short(precio), short(general), short(unidades));
}

void arrancar();

}  // namespace

void RegistrarScriptControl() {
    const QString ocx = enPrograma(QStringLiteral("\\msscript.ocx"));
    if (!basVornCommon::ExisteArchivo(ocx)) return;
    basRegisterServer::RegistrarServidor(0, ocx, true);
}

void Main() {
    // Whatever a step lets through still ends the program with its message, never silently.
    if (!AtraparErrorInesperado(QStringLiteral("mMainTramvale.Main"), arrancar)) platform::ProgramEnd::end(1);
}

namespace {

void arrancar() {
    InstalarEnlacesCapas();
    auto &s = Sesion();
    auto &o = objetos();
    Pasos paso;

    o.log = std::make_unique<clsLog>();
    s.LogActividad = o.log.get();
    EstablecerEscritorActividad([](long accion, const QString &texto) {
        if (clsLog *log = Sesion().LogActividad) log->AddLog(static_cast<AccionLog>(accion), texto);
    });

    verificarCarpetaPrograma();
    verificarInstalacion();
    completarArchivosInstalados();
    if (!fnGenerales::VerificarConfiguracionRegional(false)) configurarRegionalYTerminar();

    paso([] {
        mensajeEspera(QStringLiteral("Abriendo EXE..."));
        frmMain &principal = frmMain::Instancia();
        frmMess::SetLogo(principal.imgLogo->pixmap());
        frmMess::Instancia().Mostrar();
    });

    o.caja = std::make_unique<clsCaja>();
    o.banco = std::make_unique<clsBanco>();
    o.ctaCte = std::make_unique<clsCtaCte>();
    o.carrito = std::make_unique<clsCarritoCompras>();
    s.oCaja = o.caja.get();
    s.oBanco = o.banco.get();
    s.oCtaCte = o.ctaCte.get();
    oCarritoCompras() = o.carrito.get();

    paso([&] {
        s.LogActividad->setFile(enPrograma(QStringLiteral("\\Log.log")));
        s.LogActividad->setActiveUser(s.UsuarioActual);
        s.LogActividad->AddLog(AccionLog::Normal, QStringLiteral("Ingreso a Vorn"));
    });
    // Held jobs a program of this folder left when it ended must never print.
    paso([] { platform::printer::ServidorCups::cancelarDejados(); });
    paso([] { RegistrarScriptControl(); });

    s.PasswordBase = PasswordBaseFamilia();
    s.VersionBase = QStringLiteral("2000");
    s.TipoBase = QStringLiteral("ACCESS");
    paso([] { InicializarModulos(); });
    paso([] { CrearBasesIniSiFalta(); });
    empresaYSucursalIniciales();
    paso([] {
        mRegistry::BorrarValorRegistro(
            QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"),
            QStringLiteral("Toolbar"), mRegistry::HKEY_LOCAL_MACHINE);
    });

    buscarServidor();
    if (s.EsMySQL()) paso.estricto();

    s.MonedaCorrienteActual = 1;
    s.IdGrupoActual = -1;
    s.IdUsuarioActual = -1;
    s.UsuarioActual.clear();
    s.SinRestriccionUsuario = false;
    paso([] {
        mRegistry::EscribirValorRegistro(QStringLiteral("Software\\Vorn"), QStringLiteral("CarpetaActual"),
                                         platform::Paths::programFolder(), mRegistry::HKEY_LOCAL_MACHINE,
                                         mRegistry::Tipo::Text, true);
    });

    mensajeEspera(QStringLiteral("Abriendo Conexion..."));
    if (!basVornCommon::AbrirBaseDeDatos()) platform::ProgramEnd::end(1);

    paso([&] {
        mensajeEspera(QStringLiteral("Actualizando Base de Datos..."));
        ponerIndicesAlDia();
        const QString moneda = fnGeneralesADO::GetOption(QStringLiteral("MonedaDefault"), -1, -1);
        s.MonedaDefaultActual =
            !moneda.isEmpty() && platform::IsNumeric(moneda) ? short(platform::CLng(moneda)) : 1;
    });
    paso([] {
        mensajeEspera(QStringLiteral("Cargando Pantalla Principal"));
        frmMain::Instancia().Form_Load();
        frmMain::Instancia().show();
    });
    paso([] {
        if (basVornCommon::ExisteArchivo(enPrograma(QStringLiteral("\\psf.ps"))) &&
            LeerIniServidor(QStringLiteral("IdIdioma"), QString()).isEmpty()) {
            frmElejirPais eleccion;
            eleccion.exec();
        }
    });
    paso([] {
        frmMain::Instancia().setWindowTitle(QStringLiteral("Ejecutable"));
        frmMess::Instancia().Cerrar();
    });
    s.ArmarFiltroEmpresa();
    paso([] { basImpresorasFiscales::ActualizarImpresorasFiscales(); });
    paso([] { leerDecimales(); });
    QApplication::restoreOverrideCursor();
    paso([&] {
        s.RecalcularSiempreMontoComprobante =
            fnGeneralesADO::GetOption(QStringLiteral("RecalcularSiempreMontoComprobante"), -1, -1) ==
            QLatin1String("S");
    });
    paso([&] {
        int empresa = s.EmpresaActual;
        int sucursal = s.SucursalActual;
        fnGeneralesADO::SetOption(QStringLiteral("GenerarAsientosPorPeriodo"), QStringLiteral("S"), empresa,
                                  sucursal, false, true);
    });
    paso([&] {
        s.EsAgenteDeRetencionDeIIBB_PciaBsAs =
            fnGeneralesADO::GetOption(QStringLiteral("EsAgenteDeRetencionDeIIBB_PciaBsAs"), s.EmpresaActual,
                                      -1) == QLatin1String("S");
        s.EsAgenteDeRetencionDeIIBB = fnGeneralesADO::GetOption(QStringLiteral("EsAgenteDeRetencionDeIIBB"),
                                                                s.EmpresaActual, -1) == QLatin1String("S");
    });
    paso([&] {
        frmMain::Instancia().cboDirecciones->setVisible(
            UsaDomicilioEntrega(*s.ConexionPrincipal, s.EmpresaActual));
    });
    paso([] { frmMain::Instancia().VerificarParametros(); });
    // The cancels of the sweep of left jobs the server refused by now; later ones, at the next print.
    paso([] { platform::printer::DecirCancelacionesRechazadas(); });
}

}  // namespace

namespace {

const char *const kUso =
    "Uso: tramvale [--help] [--version]\n"
    "\n"
    "Genera los comprobantes de venta de la familia Vorn: abre la ventana principal, por lo que\n"
    "necesita una pantalla (una sesión gráfica X11 o Wayland).\n"
    "La carpeta del programa es la que indica la variable TRAMVALE_HOME; sin ella,\n"
    "${XDG_DATA_HOME:-$HOME/.local/share}/tramvale. Su Bases.ini indica la carpeta del servidor\n"
    "(RUTA_DB) y, para MySQL o MariaDB, el origen de datos ODBC (DSN).\n"
    "\n"
    "  --help     muestra esta ayuda y termina\n"
    "  --version  muestra la versión y termina\n";

// Without a display no box can be shown: the words go to standard error, before anything is
// written.
int terminarSinPantalla(const QString &motivo) {
    const QString texto =
        FaltaInstalacion() ? TextoFaltaInstalacion().replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                           : QStringLiteral("tramvale: ") + motivo +
                                 QStringLiteral(". Inicie Tramvale desde una sesión gráfica X11 o Wayland.");
    std::fputs((texto + '\n').toUtf8().constData(), stderr);
    return 1;
}

}  // namespace

int Run(int argc, char *argv[]) {
    if (const auto codigo = platform::responderAyudaYVersion(argc, argv, "tramvale", QString::fromUtf8(kUso)))
        return *codigo;
    if (const QString motivo = platform::motivoSinPantalla(); !motivo.isEmpty())
        return terminarSinPantalla(motivo);
    platform::nameLocalZone();
    platform::keepFreedHeap();
    std::optional<platform::GuardiaPantalla> guardia(std::in_place, "tramvale");
    AplicacionTramvale app(argc, argv);
    guardia.reset();
    QApplication::setApplicationName(QStringLiteral("Tramvale"));
    platform::installSpanishQtTexts();
    int codigo;
    try {
        Main();
        // "Salir" or closing the main window ends the program.
        QApplication::setQuitOnLastWindowClosed(true);
        codigo = QApplication::exec();
    } catch (const platform::ProgramEnded &e) {
        codigo = e.code();
    }
    // What runs on threads of its own (the print server's cancels) stops before the application
    // it posts to goes.
    platform::ProgramEnd::runEndWork();
    return codigo;
}

}  // namespace mMainTramvale
