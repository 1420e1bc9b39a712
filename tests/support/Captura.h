#pragma once

#include "platform/dialogs/QtDialogService.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>

namespace testsupport {

// Saves what the user would see of a window as <name>.png in the folder TRAMVALE_CAPTURAS names;
// nothing when it is not set. The window is laid out first, at most 1,024 x 768.
inline void Capturar(QWidget *ventana, const QString &nombre) {
    const QString carpeta = qEnvironmentVariable("TRAMVALE_CAPTURAS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    ventana->ensurePolished();
    ventana->adjustSize();
    if (ventana->width() > 1024 || ventana->height() > 768)
        ventana->resize(qMin(ventana->width(), 1024), qMin(ventana->height(), 768));
    ventana->grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
}

// Shows `texto` in the program's own message box and saves it as <name>.png, as Capturar does.
inline void CapturarMensaje(const QString &texto, int estilo, const QString &nombre) {
    if (qEnvironmentVariable("TRAMVALE_CAPTURAS").isEmpty()) return;
    QTimer tomar;
    QObject::connect(&tomar, &QTimer::timeout, [&] {
        auto *caja = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!caja) return;
        tomar.stop();
        Capturar(caja, nombre);
        caja->reject();
    });
    tomar.start(5);
    platform::QtDialogService().messageBox(texto, estilo, QString());
}

// Keeps a printed PDF file as <name>.pdf beside the pictures, to render and look at.
inline void GuardarImpreso(const QString &pdf, const QString &nombre) {
    const QString carpeta = qEnvironmentVariable("TRAMVALE_CAPTURAS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    const QString destino = carpeta + QLatin1Char('/') + nombre + QStringLiteral(".pdf");
    QFile::remove(destino);
    QFile::copy(pdf, destino);
}

}  // namespace testsupport
