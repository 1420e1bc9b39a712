// certificado <carpeta del programa> iibb|ganancias <número> [--pdf <archivo>]: prints a withholding
// certificate of company 1, branch 2 of an installation (the demo's, for instance) to the report
// viewer, or to a PDF file.
#include "app/EnlacesCapas.h"
#include "app/basVornCommonConexiones.h"
#include "platform/report/CrystalReport.h"
#include "platform/runtime/ErrorState.h"
#include "printing/CR10.h"
#include "session/EstadoSesion.h"
#include "session/mMainTramvaleIni.h"
#include "taxes/PedidoInforme.h"
#include "taxes/clsRetencionGanancias.h"
#include "taxes/clsRetencionIIBB.h"

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstring>

namespace {

const char *const kUso =
    "Uso: certificado <carpeta del programa> iibb|ganancias <número> [--pdf <archivo>]\n"
    "\n"
    "Imprime la constancia de una retención de Ingresos Brutos (iibb, por su número de retención) o de\n"
    "Ganancias (ganancias, por su número) de la empresa 1, sucursal 2, de la instalación cuya carpeta del\n"
    "programa se indica: en la ventana de informes o, con --pdf, en ese archivo.\n";

// A certificate written to a file needs no screen: without a display (a job of the night, a
// terminal over SSH) the report is drawn off screen instead of ending on the missing display.
void sinPantallaSiVaAArchivo(int argc, char **argv) {
    bool aArchivo = false;
    for (int i = 1; i < argc; ++i) aArchivo = aArchivo || std::strcmp(argv[i], "--pdf") == 0;
    const bool hayPantalla =
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (aArchivo && !hayPantalla && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace

int main(int argc, char **argv) {
    sinPantallaSiVaAArchivo(argc, argv);
    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        std::fputs(kUso, stdout);
        return 0;
    }
    args.removeFirst();
    QString pdf;
    if (const qsizetype pos = args.indexOf(QStringLiteral("--pdf")); pos >= 0) {
        if (pos + 1 >= args.size()) {
            std::fputs(kUso, stderr);
            return 2;
        }
        pdf = QDir().absoluteFilePath(args.at(pos + 1));
        args.remove(pos, 2);
    }
    bool numeroOk = false;
    const int numero = args.size() == 3 ? args.at(2).toInt(&numeroOk) : 0;
    const QString tipo = args.size() == 3 ? args.at(1) : QString();
    if (!numeroOk || numero <= 0 || (tipo != QLatin1String("iibb") && tipo != QLatin1String("ganancias"))) {
        std::fputs(kUso, stderr);
        return 2;
    }
    const QString carpeta = QDir(args.at(0)).absolutePath();
    if (!QFileInfo::exists(carpeta + QStringLiteral("/Bases.ini"))) {
        std::fprintf(stderr, "certificado: no se encontró Bases.ini en %s\n", qPrintable(carpeta));
        return 2;
    }
    qputenv("TRAMVALE_HOME", carpeta.toLocal8Bit());
    try {
        mMainTramvale::InstalarEnlacesCapas();
        mMainTramvale::EstadoSesion &s = mMainTramvale::Sesion();
        s.RutaServidor = mMainTramvale::LeerRutaServidor();
        s.ArchivoBase = QStringLiteral("SS.mdb");
        s.PasswordBase = mMainTramvale::PasswordBaseFamilia();
        s.NombreDSN = mMainTramvale::LeerDSN();
        s.TipoBase = s.EsMySQL() ? QStringLiteral("MYSQL") : QStringLiteral("ACCESS");
        s.VersionBase = s.EsMySQL() ? QStringLiteral("97") : QStringLiteral("2000");
        if (!basVornCommon::AbrirBaseDeDatos()) return 1;
        s.EmpresaActual = 1;
        s.SucursalActual = 2;
        s.ArmarFiltroEmpresaSucursal();
        // The older control of the main window, without the window: to the viewer or the file.
        platform::report::CrystalReport control;
        PedidosInforme::EstablecerControlInformes([&](const PedidoInforme &p) {
            PedidosInforme::Llenar(control, p);
            control.Destination = pdf.isEmpty() ? 0 : 2;
            control.PrintFileName = pdf;
            control.PrintReport();
        });
        if (!pdf.isEmpty()) {
            CR10 &cr = CR10::Instancia();
            cr.NoMostrarPreview = true;
            cr.ExportarPDFDirecto = true;
            cr.ArchivoPDFAExportar = pdf;
        }
        bool impreso = false;
        if (tipo == QLatin1String("iibb")) {
            std::int32_t nro = numero;
            double monto = 0;
            std::int16_t provincia = 0;
            impreso = clsRetencionIIBB().ImprimirRetencion(nro, monto, provincia);
        } else {
            std::int32_t id = 0;
            impreso = clsRetencionGanancias().ImprimirRetencion(id, numero);
        }
        return impreso ? 0 : 1;
    } catch (const platform::VbError &e) {
        std::fprintf(stderr, "certificado: %s (%ld)\n", qPrintable(e.description()), e.number());
        return 1;
    }
}
