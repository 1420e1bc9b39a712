#include "common/basFuncionesCompartidas.h"

#include "common/basVornCommonSistema.h"
#include "platform/dialogs/HeldDialogs.h"
#include "platform/runtime/Clock.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QThread>

namespace basFuncionesCompartidas {

bool ExisteCarpeta(const QString &ruta) {
    return basVornCommon::ExisteDirectorio(ruta);
}

void Esperar(float segundos) {
    // Measured on the whole date and time, so a wait across midnight still lasts what was asked;
    // a steady timer alongside ends it too, should the program's clock stand still or go back.
    const QDateTime inicio = platform::Clock::now();
    QElapsedTimer real;
    real.start();
    const auto pedido = static_cast<qint64>(static_cast<double>(segundos) * 1000.0);
    while (pedido > inicio.msecsTo(platform::Clock::now()) && pedido > real.elapsed()) {
        platform::serveEvents();
        QThread::msleep(5);
    }
}

void SeleccionarTexto(QLineEdit *caja) {
    caja->setSelection(0, static_cast<int>(caja->text().size()));
}

void DeseleccionarTexto(QLineEdit *caja) {
    caja->deselect();
    caja->setCursorPosition(0);
}

void SeleccionarTextoMascara(QLineEdit *caja) {
    SeleccionarTexto(caja);
}

void DeseleccionarTextoMascara(QLineEdit *caja) {
    DeseleccionarTexto(caja);
}

int FiltrarTeclaNumerica(QLineEdit *caja, int tecla) {
    constexpr int kRetroceso = 8;
    if (tecla == kRetroceso) return tecla;
    if (tecla == '.') tecla = ',';
    const QString texto = caja->text();
    if (tecla == '-') {
        // The sign goes at the end of the number, whatever the caret.
        if (!texto.contains('-')) {
            caja->setText(texto + '-');
            caja->setCursorPosition(static_cast<int>(caja->text().size()));
        }
        return 0;
    }
    if (tecla == '+') return tecla;
    if (tecla == ',') return texto.contains(',') ? 0 : tecla;
    if (tecla < '0' || tecla > '9') return 0;
    const int caret = caja->hasSelectedText() ? caja->selectionStart() : caja->cursorPosition();
    if (caret < texto.size() && texto.at(caret) == '-') return 0;
    return tecla;
}

}  // namespace basFuncionesCompartidas
