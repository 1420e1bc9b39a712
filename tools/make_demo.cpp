// make_demo (installed as tramvale-demo) <carpeta> [--dsn <origen ODBC>]: creates a demo installation,
// <carpeta>/programa and <carpeta>/servidor; with --dsn the family database is the (empty) database of that
// data source. With no argument it makes the demo in the program folder itself, where the program started
// with no variable looks.
#include "demo/DemoData.h"
#include "demo/DemoRows.h"
#include "platform/files/Paths.h"
#include "platform/runtime/AyudaYVersion.h"
#include "platform/runtime/ErrorState.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <exception>

namespace {

const char *const kUso =
    "Uso: tramvale-demo <carpeta> [--dsn <origen ODBC>]\n"
    "     tramvale-demo\n"
    "\n"
    "Crea una instalación de demostración de Tramvale en <carpeta>:\n"
    "  <carpeta>/programa  la carpeta del programa (Bases.ini; el programa agrega sus archivos)\n"
    "  <carpeta>/servidor  la carpeta del servidor (SS.mdb con los datos de demostración)\n"
    "Con --dsn la base de la familia es la base, vacía, del origen de datos ODBC nombrado (MySQL o\n"
    "MariaDB con lower_case_table_names=1), Bases.ini lo nombra y la carpeta del servidor recibe CP.mdb.\n"
    "Nunca sobrescribe una instalación; si falla, quita lo que llegó a crear.\n"
    "Para usarla: TRAMVALE_HOME=<carpeta>/programa tramvale\n"
    "\n"
    "Sin argumentos crea la instalación en la carpeta del programa, la que usa tramvale iniciado\n"
    "sin variables (~/.local/share/tramvale en un programa instalado), con su carpeta del\n"
    "servidor en <carpeta del programa>/servidor.\n";

void escribir(std::FILE *salida, const QString &texto) {
    std::fputs(texto.toUtf8().constData(), salida);
}

// How to start the program on a demo made in its own program folder.
QString comoIniciar(const QString &programa) {
    const bool instalado = platform::Paths::isInstalled();
    const QString junto = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    QString tramvale = instalado ? QStringLiteral("tramvale") : junto + QStringLiteral("tramvale");
    const QString autorizador =
        instalado ? QStringLiteral("tramvale-autorizador-demo") : junto + QStringLiteral("autorizador_cae");
    if (!qEnvironmentVariableIsEmpty("TRAMVALE_HOME"))
        tramvale = QStringLiteral("TRAMVALE_HOME=") + programa + QLatin1Char(' ') + tramvale;
    else if (instalado)
        tramvale = QStringLiteral("Tramvale en el menú de aplicaciones (Oficina), o ") + tramvale;
    return QStringLiteral("Para iniciarla: ") + tramvale +
           QStringLiteral(
               "\nLas facturas electrónicas esperan su CAE: para que lo reciban, deje corriendo ") +
           autorizador + QLatin1Char(' ') + programa + QLatin1Char('\n');
}

}  // namespace

int main(int argc, char **argv) {
    const QString uso = QString::fromUtf8(kUso);
    if (const auto codigo = platform::responderAyudaYVersion(argc, argv, "tramvale-demo", uso))
        return *codigo;
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const bool enPrograma = args.size() == 1;
    const bool conDsn = args.size() == 4 && args.at(2) == QLatin1String("--dsn");
    // A folder is never taken from something that looks like an option.
    if (!enPrograma && ((args.size() != 2 && !conDsn) || args.at(1).startsWith('-'))) {
        escribir(stderr, uso);
        return 2;
    }
    const QString carpeta = enPrograma ? platform::Paths::programFolder() : QDir(args.at(1)).absolutePath();
    // The vouchers fall in this month, where the search windows look first.
    demo::fecharRespectoDe(QDate::currentDate());
    try {
        if (enPrograma)
            demo::crearInstalacionEnPrograma(carpeta);
        else
            demo::crearInstalacion(carpeta, conDsn ? args.at(3) : QString());
    } catch (const platform::VbError &e) {
        std::fprintf(stderr, "tramvale-demo: %s (%ld)\n", qPrintable(e.description()), e.number());
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "tramvale-demo: %s\n", e.what());
        return 1;
    }
    std::printf("Instalación de demostración creada en %s\n", qPrintable(carpeta));
    if (enPrograma) escribir(stdout, comoIniciar(carpeta));
    return 0;
}
