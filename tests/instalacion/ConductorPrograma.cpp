// Preloaded (LD_PRELOAD) into an installed tramvale by the install test, it does what the clerk of
// the README's first invoice does: once the main window is up it types a pending delivery note's
// number, presses "Crear Comprobantes", answers every box with its accepting button and closes the
// window. It knows the program only by the names of its controls; each box's text goes to standard
// error, for the test to read.
#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

const char *const kRemito = "1201";

void contar(const QString &texto) {
    std::fprintf(stderr, "conductor: %s\n", texto.toUtf8().constData());
    std::fflush(stderr);
}

QWidget *ventanaPrincipal() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmMain") && w->isVisible() &&
            w->windowTitle() == QLatin1String("Ejecutable"))
            return w;
    return nullptr;
}

// A box open: its text told, its Yes (or its only, accepting) button pressed.
bool responderCaja() {
    auto *caja = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!caja || !caja->isVisible()) return false;
    contar(QStringLiteral("caja: ") + caja->text().replace('\n', ' ').replace('\r', ' '));
    QAbstractButton *elegido = nullptr;
    for (QAbstractButton *b : caja->buttons()) {
        const auto rol = caja->buttonRole(b);
        if (rol == QMessageBox::YesRole || (rol == QMessageBox::AcceptRole && !elegido)) elegido = b;
    }
    if (!elegido && !caja->buttons().isEmpty()) elegido = caja->buttons().front();
    // Pressed from the event loop, not from inside this timer's call.
    QPointer<QAbstractButton> boton(elegido);
    QTimer::singleShot(0, [boton] {
        if (boton) boton->click();
    });
    return true;
}

void facturar(QWidget *principal) {
    auto *nro = principal->findChild<QWidget *>(QStringLiteral("ibxNroComprobante"));
    auto *crear = principal->findChild<QAbstractButton *>(QStringLiteral("cmdComenzar2"));
    QLineEdit *texto = nullptr;
    if (nro)
        for (QLineEdit *e : nro->findChildren<QLineEdit *>())
            if (e->isVisible()) texto = e;
    if (!texto || !crear) {
        contar(QStringLiteral("no se encontraron los controles de la ventana principal"));
        QApplication::exit(90);
        return;
    }
    texto->setText(QString::fromLatin1(kRemito));
    // Leaving the field for the next one reads the delivery note.
    QFocusEvent salida(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(texto, &salida);
    contar(QStringLiteral("remito ") + QLatin1String(kRemito) + QStringLiteral(" cargado"));
    crear->click();
    contar(QStringLiteral("corrida terminada"));
    QTimer::singleShot(0, [] {
        if (QWidget *w = ventanaPrincipal()) w->close();
    });
}

void conducir() {
    auto *reloj = new QTimer(qApp);
    auto facturado = std::make_shared<bool>(false);
    QObject::connect(reloj, &QTimer::timeout, [facturado] {
        if (responderCaja()) return;
        // Only once the start-up has ended and the program's own event loop runs, with no box over it.
        if (*facturado || QApplication::activeModalWidget() || QThread::currentThread()->loopLevel() != 1)
            return;
        QWidget *principal = ventanaPrincipal();
        if (!principal) return;
        *facturado = true;
        QTimer::singleShot(0, [principal] { facturar(principal); });
    });
    reloj->start(100);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(conducir)
