// make_demo <carpeta> [--dsn <origen ODBC>]: creates a demo installation, <carpeta>/programa and
// <carpeta>/servidor; with --dsn the family database is the (empty) database of that data source.
#include "demo/DemoData.h"
#include "demo/DemoRows.h"
#include "platform/runtime/ErrorState.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <cstdio>
#include <exception>

namespace {

const char *const kUso =
    "Uso: make_demo <carpeta> [--dsn <origen ODBC>]\n"
    "\n"
    "Crea una instalación de demostración de Tramvale en <carpeta>:\n"
    "  <carpeta>/programa  la carpeta del programa (Bases.ini, Temporal.mdb, IDIOMAS.MDB)\n"
    "  <carpeta>/servidor  la carpeta del servidor (SS.mdb con los datos de demostración)\n"
    "Con --dsn la base de la familia es la base, vacía, del origen de datos ODBC nombrado (MySQL o\n"
    "MariaDB con lower_case_table_names=1), Bases.ini lo nombra y la carpeta del servidor recibe CP.mdb.\n"
    "Nunca sobrescribe una instalación; si falla, quita lo que llegó a crear.\n"
    "Para usarla: TRAMVALE_HOME=<carpeta>/programa tramvale\n";

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        std::fputs(kUso, stdout);
        return 0;
    }
    const bool conDsn = args.size() == 4 && args.at(2) == QLatin1String("--dsn");
    // A folder is never taken from something that looks like an option.
    if ((args.size() != 2 && !conDsn) || args.at(1).startsWith('-')) {
        std::fputs(kUso, stderr);
        return 2;
    }
    const QString carpeta = QDir(args.at(1)).absolutePath();
    // The vouchers fall in this month, where the search windows look first.
    demo::fecharRespectoDe(QDate::currentDate());
    try {
        demo::crearInstalacion(carpeta, conDsn ? args.at(3) : QString());
    } catch (const platform::VbError &e) {
        std::fprintf(stderr, "make_demo: %s (%ld)\n", qPrintable(e.description()), e.number());
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "make_demo: %s\n", e.what());
        return 1;
    }
    std::printf("Instalación de demostración creada en %s\n", qPrintable(carpeta));
    return 0;
}
