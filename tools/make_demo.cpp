// make_demo <carpeta> [--dsn <origen ODBC>]: creates a demo installation, <carpeta>/programa and
// <carpeta>/servidor; with --dsn the family database is the (empty) database of that data source.
#include "demo/DemoData.h"
#include "platform/runtime/ErrorState.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <exception>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const bool conDsn = args.size() == 4 && args.at(2) == QLatin1String("--dsn");
    if (args.size() != 2 && !conDsn) {
        std::fprintf(stderr, "Uso: make_demo <carpeta> [--dsn <origen ODBC>]\n");
        return 2;
    }
    const QString carpeta = QDir(args.at(1)).absolutePath();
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
