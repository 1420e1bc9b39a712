// autorizador_cae (installed as tramvale-autorizador-demo) <carpeta del programa> [--demora <segundos>]
// [--una-vez]: stands in for the program that obtains the authorisation codes of electronic invoices, on the
// family database that the installation's Bases.ini names.
#include "app/BaseInaccesible.h"
#include "autorizador/AutorizadorCae.h"
#include "platform/db/Connection.h"
#include "platform/files/Paths.h"
#include "platform/runtime/AyudaYVersion.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/mMainTramvaleIni.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <exception>
#include <thread>

namespace {

// The 3 seconds and the 10 days are written out here as text: change them together with the
// default in main and kDiasVencimiento.
const char *const kUso =
    "Uso: tramvale-autorizador-demo <carpeta del programa> [--demora <segundos>] [--una-vez]\n"
    "\n"
    "Hace las veces del programa que obtiene los CAE de las facturas electrónicas: busca en la base\n"
    "de la familia que nombra el Bases.ini de la carpeta los comprobantes cuyo CAE dice \"FACTELEC\"\n"
    "y, pasada la demora (3 segundos si no se indica), escribe sobre la marca un código de 14\n"
    "dígitos y su vencimiento a 10 días. Con --una-vez hace una sola pasada, sin demora, y termina.\n"
    "No se comunica con la AFIP: los códigos que escribe no son válidos ante el fisco.\n"
    "\n"
    "Termina con 0 al completar la pasada de --una-vez, 1 ante una falla y 2 si los argumentos no son\n"
    "válidos.\n";

// Time between passes. A voucher's delay is only checked at a pass, so its code can come about
// this much later than the delay asked for.
constexpr auto kPausa = std::chrono::milliseconds(500);

// A DSN that is not blank wins; otherwise the connection goes to SS.mdb in the server folder, with
// the family database's password.
QString textoConexion() {
    const QString dsn = mMainTramvale::LeerDSN();
    if (!dsn.trimmed().isEmpty()) return dsn + QStringLiteral(";");
    const QString base = platform::Paths::join(mMainTramvale::LeerRutaServidor(), QStringLiteral("\\SS.mdb"));
    return platform::db::jetConnectionText(base, mMainTramvale::PasswordBaseFamilia());
}

void avisar(const char *que, const platform::VbError &e) {
    std::fprintf(stderr, "tramvale-autorizador-demo: %s: %s (%ld)\n", que, qPrintable(e.description()),
                 e.number());
}

}  // namespace

// Settles the arguments first, then the folder, then the connection, and only then starts the
// passes. Wrong arguments return 2 and failures 1; without --una-vez the loop has no normal end,
// so 0 comes from a single completed pass or from the help and version answer if it gives that.
int main(int argc, char **argv) {
    if (const auto codigo = platform::responderAyudaYVersion(argc, argv, "tramvale-autorizador-demo",
                                                             QString::fromUtf8(kUso)))
        return *codigo;
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const bool unaVez = args.removeAll(QStringLiteral("--una-vez")) > 0;
    int segundos = 3;
    const qsizetype posDemora = args.indexOf(QStringLiteral("--demora"));
    if (posDemora >= 0) {
        bool ok = false;
        // With no value after --demora, ok stays false, and text that is not a number clears it
        // too, so both end in the usage text, as a negative number does.
        segundos = posDemora + 1 < args.size() ? args.at(posDemora + 1).toInt(&ok) : -1;
        if (!ok || segundos < 0) {
            std::fputs(kUso, stderr);
            return 2;
        }
        // Removes the option with its value, so the folder may stand before or after it. A second
        // --demora would remain and fail the count below.
        args.remove(posDemora, 2);
    }
    // With the known options taken out, only the folder may be left; a leading dash means an
    // option this program does not know.
    if (args.size() != 1 || args.at(0).startsWith('-')) {
        std::fputs(kUso, stderr);
        return 2;
    }
    const QString carpeta = QDir(args.at(0)).absolutePath();
    // Found as the program finds it, without regard to case.
    if (!platform::Paths::exists(platform::Paths::join(carpeta, QStringLiteral("Bases.ini")))) {
        std::fprintf(stderr, "tramvale-autorizador-demo: no se encontró Bases.ini en %s\n",
                     qPrintable(carpeta));
        return 1;
    }
    // LeerDSN and LeerRutaServidor take no folder as argument, so it is handed over through the
    // environment, and this has to come before the first call to them.
    qputenv("TRAMVALE_HOME", carpeta.toLocal8Bit());
    // What keeps this user from the database is said as the program says it.
    if (mMainTramvale::LeerDSN().trimmed().isEmpty())
        if (const QString causa = mMainTramvale::TextoBaseInaccesible(mMainTramvale::LeerRutaServidor(),
                                                                      QStringLiteral("SS.mdb"));
            !causa.isEmpty()) {
            // The text comes with CR LF line ends; the terminal gets plain line feeds.
            std::fprintf(stderr, "tramvale-autorizador-demo: %s\n",
                         qPrintable(QString(causa).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
            return 1;
        }
    try {
        platform::db::Connection base;
        base.open(textoConexion());
        // --una-vez overrides any --demora given: a single pass with a delay would only note the
        // vouchers and write nothing.
        autorizador::AutorizadorCae autorizador(
            base, unaVez ? std::chrono::seconds(0) : std::chrono::seconds(segundos));
        do {
            // Errors of a pass are caught inside the loop, so the connection and the first-seen
            // times last into the next one. Only VbError is handled here; any other exception ends
            // the program through the outer handlers.
            try {
                const int n = autorizador.Pasada(autorizador::Reloj::now(), QDate::currentDate());
                if (n > 0) std::printf("tramvale-autorizador-demo: %d comprobante(s) autorizado(s)\n", n);
                // Flushed at each pass, so the count shows at once even when the output goes to a
                // file or a pipe.
                std::fflush(stdout);
            } catch (const platform::VbError &e) {
                // A busy database (a run writing) is tried again on the next pass.
                avisar("pasada fallida", e);
                if (unaVez) return 1;
            }
            if (!unaVez) std::this_thread::sleep_for(kPausa);
        } while (!unaVez);
    } catch (const platform::VbError &e) {
        // A pass's own VbError never gets this far, so what arrives here comes from building the
        // connection text, opening the base or setting up the authoriser.
        avisar("no se pudo abrir la base", e);
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "tramvale-autorizador-demo: %s\n", e.what());
        return 1;
    }
    return 0;
}
