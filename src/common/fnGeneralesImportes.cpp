#include "common/fnGeneralesImportes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace fnGenerales {

using platform::Currency;

namespace {

// 1 + rate / 100, held as money: 21 gives 1,21 and 10,5 gives 1,105.
Currency factorIva(Currency alicuota) {
    return Currency(1) + alicuota / 100;
}

}  // namespace

Currency ImporteSinIVA(Currency importe, Currency alicuota) {
    return Currency::fromDouble(importe.toDouble() / factorIva(alicuota).toDouble());
}

Currency ImporteConIVA(Currency importe, Currency alicuota) {
    return importe * factorIva(alicuota);
}

QString EmptyDefault(const QString &texto, const QString &porDefecto) {
    return texto.isEmpty() ? porDefecto : texto;
}

void EnviarTab(QWidget *control) {
    // Posted, like a key typed: it reaches the focus after the current key handler has returned.
    QWidget *foco = QApplication::focusWidget();
    if (!foco) return;
    QCoreApplication::postEvent(
        foco, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")));
    QCoreApplication::postEvent(
        foco, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")));
}

}  // namespace fnGenerales
