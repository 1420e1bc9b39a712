#include "common/fnGenerales.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace fnGenerales {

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
