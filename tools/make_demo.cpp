// make_demo <carpeta>: creates a demo installation, <carpeta>/programa and <carpeta>/servidor.
#include "data/DemoData.h"
#include "platform/runtime/ErrorState.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <exception>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "Uso: make_demo <carpeta>\n");
        return 2;
    }
    const QString carpeta = QDir(args.at(1)).absolutePath();
    try {
        demo::crearInstalacion(carpeta);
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
