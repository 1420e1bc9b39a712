/*
 * Words the outcome of print runs in Spanish and shows it in the status bar. Impresos() tells a
 * result at once or, while a Suma lives, merges it by destination into the innermost one, whose
 * Decir() tells the total. Texto() makes the message from four passes over the same list: printed,
 * stopped, uncertain and failed, each empty when it has nothing to say.
 */
#include "printing/AvisoImpresion.h"

#include "common/mMainTramvaleInterfaz.h"

#include <QStringList>

namespace AvisoImpresion {

namespace {

// The status bar's wide panel, where the run tells its progress.
constexpr int PanelAviso = 1;

// The innermost living Suma, or null when results are told at once. It has no lock, so sums and
// print results belong on one thread.
Suma *g_suma = nullptr;

QString cantidad(int n) {
    return n == 1 ? QStringLiteral("1 comprobante") : QString::number(n) + QStringLiteral(" comprobantes");
}

bool enPdf(const Destino &d) {
    return !d.carpeta.isEmpty() || !d.archivo.isEmpty();
}

QString donde(const Destino &d) {
    // The order matters: a file wins over a folder, and the printer is named only when both are
    // empty.
    if (!d.archivo.isEmpty()) return QStringLiteral("en PDF en el archivo ") + d.archivo;
    if (!d.carpeta.isEmpty()) return QStringLiteral("en PDF en la carpeta ") + d.carpeta;
    return QStringLiteral("en la impresora ") + d.impresora;
}

QString impresos(const std::vector<Destino> &destinos) {
    int total = 0;
    bool soloPdf = true;
    QStringList partes;
    for (const Destino &d : destinos) {
        // A destination with only stopped, uncertain or failed vouchers is left to the other
        // passes.
        if (d.comprobantes <= 0) continue;
        total += d.comprobantes;
        soloPdf = soloPdf && enPdf(d);
        partes << cantidad(d.comprobantes) + QLatin1Char(' ') + donde(d);
    }
    if (total == 0) return QString();
    // "Guardó" needs every counted destination to be a PDF. With 2 on printer HP and 1 in folder
    // /x the text is "Se imprimieron 3 comprobantes: 2 comprobantes en la impresora HP; 1
    // comprobante en PDF en la carpeta /x."
    const QString verbo =
        soloPdf ? (total == 1 ? QStringLiteral("Se guardó ") : QStringLiteral("Se guardaron "))
                : (total == 1 ? QStringLiteral("Se imprimió ") : QStringLiteral("Se imprimieron "));
    if (partes.size() == 1) return verbo + partes.front() + QLatin1Char('.');
    // Several destinations: each with its own count.
    return verbo + cantidad(total) + QStringLiteral(": ") + partes.join(QStringLiteral("; ")) +
           QLatin1Char('.');
}

// "Se envió 1 comprobante a la impresora Rota, pero el servidor de impresión lo detuvo: se imprime
// cuando la impresora vuelva a funcionar."
QString detenidos(const std::vector<Destino> &destinos) {
    QStringList partes;
    for (const Destino &d : destinos) {
        if (d.detenidos <= 0) continue;
        const bool uno = d.detenidos == 1;
        partes << (uno ? QStringLiteral("Se envió ") : QStringLiteral("Se enviaron ")) +
                      cantidad(d.detenidos) + QStringLiteral(" a la impresora ") + d.impresora +
                      (uno ? QStringLiteral(", pero el servidor de impresión lo detuvo: se imprime")
                           : QStringLiteral(", pero el servidor de impresión los detuvo: se imprimen")) +
                      QStringLiteral(" cuando la impresora vuelva a funcionar.");
    }
    return partes.join(QLatin1Char(' '));
}

QString inciertos(const std::vector<Destino> &destinos) {
    QStringList partes;
    for (const Destino &d : destinos)
        if (!d.incierto.trimmed().isEmpty()) partes << d.incierto.trimmed();
    return partes.join(QLatin1Char(' '));
}

QString fallas(const std::vector<Destino> &destinos) {
    QStringList motivos;
    for (const Destino &d : destinos) {
        // Final full stops come off so the reasons can be joined and closed with a single one;
        // "Sin papel." and "Sin papel" then count as the same reason and are told once.
        QString falla = d.falla.trimmed();
        while (falla.endsWith(QLatin1Char('.'))) falla.chop(1);
        if (!falla.isEmpty() && !motivos.contains(falla)) motivos << falla;
    }
    if (motivos.isEmpty()) return QString();
    return QStringLiteral("No se imprimió: ") + motivos.join(QStringLiteral("; ")) + QLatin1Char('.');
}

void decir(const std::vector<Destino> &destinos) {
    const QString texto = Texto(destinos);
    // An empty text leaves the bar as it was.
    if (!texto.isEmpty()) mMainTramvale::MostrarEnBarraEstado(PanelAviso, texto);
}

}  // namespace

QString Texto(const std::vector<Destino> &destinos) {
    QStringList partes{impresos(destinos), detenidos(destinos), inciertos(destinos), fallas(destinos)};
    // Qt counts null and empty strings as equal, so this drops each silent part and the join
    // leaves no stray spaces.
    partes.removeAll(QString());
    return partes.join(QLatin1Char(' '));
}

void Impresos(const Destino &destino) {
    if (destino.comprobantes <= 0 && destino.detenidos <= 0 && destino.falla.isEmpty() &&
        destino.incierto.isEmpty())
        return;
    if (!g_suma) {
        decir({destino});
        return;
    }
    // Printer, folder and file must all match for two results to add up; otherwise the result gets
    // its own entry, in order of arrival.
    for (Destino &d : g_suma->m_destinos)
        if (d.impresora == destino.impresora && d.carpeta == destino.carpeta &&
            d.archivo == destino.archivo) {
            d.comprobantes += destino.comprobantes;
            d.detenidos += destino.detenidos;
            // The first failure of a destination is kept and later ones are dropped, while the
            // uncertain texts below are strung together.
            if (d.falla.isEmpty()) d.falla = destino.falla;
            if (!destino.incierto.isEmpty())
                d.incierto = d.incierto.isEmpty() ? destino.incierto : d.incierto + ' ' + destino.incierto;
            return;
        }
    g_suma->m_destinos.push_back(destino);
}

// Sums nest: each remembers the one it replaces and its destructor puts that back, so they must
// end in reverse order of creation, as local variables do.
Suma::Suma() : m_anterior(g_suma) {
    g_suma = this;
}

Suma::~Suma() {
    // Nothing is told here: results not yet passed to Decir() go with the object.
    g_suma = m_anterior;
}

void Suma::Decir() {
    decir(m_destinos);
    // Emptied so that a second Decir() tells only what was added since.
    m_destinos.clear();
}

}  // namespace AvisoImpresion
