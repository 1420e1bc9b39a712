#pragma once

#include <QString>
#include <QStringList>

// What a message adds of the vouchers a print left: "Quedaron sin imprimir: F/V A-0001-00000001.
// Pueden imprimirse de nuevo desde "Imprimir Comprobantes"."
inline QString QuedaronSinImprimir(const QStringList &nombres) {
    return QStringLiteral("Quedaron sin imprimir: ") + nombres.join(QStringLiteral(", ")) +
           QStringLiteral(". Pueden imprimirse de nuevo desde \"Imprimir Comprobantes\".");
}

// A printer that took no job of a print run: the run stops at it and sends nothing more, the
// vouchers it did not print stay unmarked, and the clerk is told once.
struct RechazoImpresora {
    QString impresora;  // as the printer lists name it
    QString motivo;     // why, as the print server told it
    QStringList sinImprimir;

    // "No se pudo imprimir en la impresora 'Oficina': no acepta trabajos (sin papel). Quedaron sin
    // imprimir: F/V A-0001-00000001. Pueden imprimirse de nuevo desde "Imprimir Comprobantes"."
    QString Mensaje() const {
        return QStringLiteral("No se pudo imprimir en la impresora '") + impresora + QStringLiteral("': ") +
               motivo + QStringLiteral(". ") + QuedaronSinImprimir(sinImprimir);
    }
    // What the status bar says of it: "impresora 'Oficina', no acepta trabajos (sin papel)".
    QString Falla() const {
        return QStringLiteral("impresora '") + impresora + QStringLiteral("', ") + motivo;
    }
};
