#include "app/mMainTramvale.h"

#include <QApplication>
#include <QMainWindow>

namespace mMainTramvale {

int Run(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tramvale"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Ejecutable"));
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}

}  // namespace mMainTramvale
