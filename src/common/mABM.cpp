/*
 * Gives arrays of buttons their icons and tooltips by fixed position, and keeps the printer chosen
 * for the program. The printer functions share one static state: an optional source of names that
 * replaces the platform's list, and the current printer, which changes only when
 * SeleccionarImpresora finds the name in that list.
 */
#include "common/mABM.h"

#include "platform/printer/ServicioImpresoras.h"
#include "platform/runtime/ErrorState.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStyle>

namespace mABM {

namespace {

constexpr long kElementoInexistente = 340;

// The program's pictures, by the resource numbers the windows use; taken from the style so they
// match the desktop.
QIcon imagen(QStyle::StandardPixmap pixmap) {
    return QApplication::style()->standardIcon(pixmap);
}
QIcon imagenOk() {
    return imagen(QStyle::SP_DialogOkButton);
}
QIcon recurso2012() {
    return imagen(QStyle::SP_DialogCloseButton);
}
QIcon recurso2063() {
    return imagen(QStyle::SP_DialogApplyButton);
}
QIcon recurso2113() {
    return imagen(QStyle::SP_TrashIcon);
}

// Null both for an index past the end and for an empty slot: with two buttons, index 3 gives null.
QAbstractButton *boton(std::span<QAbstractButton *const> botones, std::size_t indice) {
    return indice < botones.size() ? botones[indice] : nullptr;
}

// For callers that cannot go on without the button: a missing one becomes a VbError naming its
// index.
QAbstractButton &botonExistente(std::span<QAbstractButton *const> botones, std::size_t indice) {
    QAbstractButton *b = boton(botones, indice);
    if (!b)
        throw platform::VbError(
            kElementoInexistente,
            QStringLiteral("El elemento %1 de la matriz de controles no existe").arg(indice));
    return *b;
}

// An empty fuente means the platform is asked for the printers; actual stays empty until a
// selection matches.
struct Impresoras {
    std::function<QStringList()> fuente;
    QString actual;
};

// Created on first use and shared by all the printer functions, so a selection lasts until the
// program ends or another one matches.
Impresoras &impresoras() {
    static Impresoras i;
    return i;
}

}  // namespace

void ConfigurarBotonesABM(std::span<QAbstractButton *const> cmdBotones) {
    struct Vestido {
        std::size_t indice;
        QIcon (*imagen)();
        const char *ayuda;
    };
    // Positions are part of the agreement with the windows: a button placed at another index gets
    // the wrong picture and tooltip. Windows with fewer buttons are accepted, since missing ones
    // are skipped.
    const Vestido vestidos[] = {
        {0, imagenOk, "Agregarlo"},
        {1, recurso2012, "Salir"},
        {2, imagenOk, "Guardar los cambios"},
        {3, recurso2113, "Eliminarlo"},
    };
    for (const Vestido &v : vestidos) {
        QAbstractButton *b = boton(cmdBotones, v.indice);
        if (!b) continue;
        b->setIcon(v.imagen());
        b->setToolTip(QString::fromUtf8(v.ayuda));
    }
    // Also wipes an error that was set before the call, so callers must read theirs first.
    platform::ErrorState::clear();
}

void CargarImagenesBotones(std::span<QAbstractButton *const> cmdBotones) {
    // The array needs at least six entries. Position 5 goes first, so if it is missing the error
    // leaves button 1 unchanged.
    botonExistente(cmdBotones, 5).setIcon(recurso2063());
    botonExistente(cmdBotones, 1).setIcon(recurso2012());
}

void SeleccionarImpresora(QString &nombreImpresora) {
    // The caller's text is trimmed in place, even when no printer matches.
    nombreImpresora = nombreImpresora.trimmed();
    for (const QString &dispositivo : ImpresorasInstaladas()) {
        if (dispositivo.trimmed() == nombreImpresora) {
            // Stores the name exactly as listed, with any outer blanks, although the comparison
            // ignores them; upper and lower case must agree. Without a match the previous printer
            // remains.
            impresoras().actual = dispositivo;
            return;
        }
    }
}

QStringList ImpresorasInstaladas() {
    return ListarImpresoras().nombres;
}

platform::printer::ListaImpresoras ListarImpresoras() {
    const Impresoras &i = impresoras();
    // A replaced source supplies names only; the second part of the result is left empty.
    if (i.fuente) return {i.fuente(), {}};
    return platform::printer::Impresoras().listar();
}

QString ImpresoraActual() {
    return impresoras().actual;
}

void EstablecerImpresorasInstaladas(std::function<QStringList()> fuente) {
    // Passing an empty function brings back the platform's own list. The printer already selected
    // is not checked against the new source.
    impresoras().fuente = std::move(fuente);
}

}  // namespace mABM
