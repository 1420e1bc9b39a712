// archivos_instalados <carpeta>: makes, at build time, the files the package installs for the
// program folder (share/tramvale): the template Temporal.mdb, IDIOMAS.MDB and the certificates'
// report files.
#include "demo/DemoData.h"
#include "platform/runtime/ErrorState.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <exception>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fputs("Uso: archivos_instalados <carpeta>\n", stderr);
        return 2;
    }
    try {
        demo::crearArchivosInstalados(QDir(args.at(1)).absolutePath());
    } catch (const platform::VbError &e) {
        std::fprintf(stderr, "archivos_instalados: %s (%ld)\n", qPrintable(e.description()), e.number());
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "archivos_instalados: %s\n", e.what());
        return 1;
    }
    return 0;
}
