#include "platform/printer/LoteDocumento.h"

#include "platform/dialogs/DialogService.h"

#include <algorithm>
#include <numeric>

namespace platform::printer {

namespace {

thread_local LoteDocumento *t_enCurso = nullptr;

// The copies of the first `hasta` jobs.
int suma(const std::vector<int> &copias, std::size_t hasta) {
    hasta = std::min(hasta, copias.size());
    return std::accumulate(copias.begin(), copias.begin() + static_cast<std::ptrdiff_t>(hasta), 0);
}

QString textoEnParte(const QString &nombre, int salidas, int total, const QString &causa,
                     const QString &incierta, bool varias) {
    QString porque = causa.trimmed();
    while (porque.endsWith(QLatin1Char('.'))) porque.chop(1);
    QString texto;
    if (salidas == 0) {
        // Nothing came out for sure: the failure itself, as when nothing did.
        texto = porque.left(1).toUpper() + porque.mid(1);
    } else {
        texto = salidas == 1 ? QStringLiteral("Se imprimió 1 de las ")
                             : QStringLiteral("Se imprimieron ") + QString::number(salidas) +
                                   QStringLiteral(" de las ");
        texto += QString::number(total) + QStringLiteral(" copias de ") + nombre;
        texto += QStringLiteral("; las demás no se imprimirán");
        if (!porque.isEmpty()) texto += QStringLiteral(" (") + porque.left(1).toLower() + porque.mid(1) + ')';
    }
    if (!texto.isEmpty()) texto += QStringLiteral(". ");
    if (!incierta.isEmpty()) texto += ServidorCups::LiberacionSinContestar(incierta, varias);
    return texto.trimmed();
}

// The copies of the job at `trabajo` (from 0), as the clerk counts them: "la copia 2 de F/V …".
QString copiasDelTrabajo(const QString &nombre, const std::vector<int> &copias, std::size_t trabajo,
                         int total) {
    if (total == 1) return nombre;
    const int desde = suma(copias, trabajo) + 1, hasta = suma(copias, trabajo + 1);
    return (desde >= hasta ? QStringLiteral("la copia %1").arg(desde)
                           : QStringLiteral("las copias %1 a %2").arg(desde).arg(hasta)) +
           QStringLiteral(" de ") + nombre;
}

}  // namespace

ImpresionEnParte::ImpresionEnParte(QString nombre, int salidas, int total, long numero, const QString &causa,
                                   QString incierta, bool varias)
    : VbError(numero, textoEnParte(nombre, salidas, total, causa, incierta, varias)),
      m_nombre(std::move(nombre)),
      m_salidas(salidas),
      m_total(total),
      m_incierta(std::move(incierta)) {}

LoteDocumento::LoteDocumento(const QString &nombre)
    : m_nombre(nombre), m_servidor(nombre), m_anterior(t_enCurso) {
    t_enCurso = this;
}

LoteDocumento::~LoteDocumento() {
    t_enCurso = m_anterior;
    for (Retenido &r : m_propios)
        if (r.cancelar) r.cancelar();
}

int LoteDocumento::liberar() {
    // Each job is one copy or carries its copies: what came out is counted in copies.
    std::vector<int> copias = m_copiasServidor;
    for (const Retenido &r : m_propios) copias.push_back(r.copias);
    const int total = suma(copias, copias.size());
    int liberados = 0;
    try {
        liberados = m_servidor.liberar();
    } catch (const ServidorCups::LiberacionParcial &e) {
        // The server's jobs come first; its lote cancelled those it did not release.
        for (Retenido &r : m_propios)
            if (r.cancelar) r.cancelar();
        m_propios.clear();
        if (e.liberados() == 0 && !e.incierta()) throw VbError(e.number(), e.causa());
        const auto hechos = static_cast<std::size_t>(e.liberados());
        // The job it stopped at may print all the same: said apart from those cancelled.
        const QString incierta = e.incierta() ? copiasDelTrabajo(m_nombre, copias, hechos, total) : QString();
        const bool varias = hechos < copias.size() && copias[hechos] > 1;
        throw ImpresionEnParte(m_nombre, suma(copias, hechos), total, e.number(), e.causa(), incierta,
                               varias);
    }
    std::vector<Retenido> propios = std::move(m_propios);
    m_propios.clear();
    for (std::size_t i = 0; i < propios.size(); ++i) {
        try {
            propios[i].liberar();
        } catch (const VbError &e) {
            for (std::size_t j = i + 1; j < propios.size(); ++j)
                if (propios[j].cancelar) propios[j].cancelar();
            const int salidas = suma(copias, static_cast<std::size_t>(liberados));
            if (salidas == 0) throw;
            throw ImpresionEnParte(m_nombre, salidas, total, e.number(), e.description());
        }
        ++liberados;
    }
    return liberados;
}

void LoteDocumento::anotarTrabajo(int copias) {
    if (t_enCurso) t_enCurso->m_copiasServidor.push_back(copias);
}

bool LoteDocumento::retener(Retenido trabajo) {
    if (!t_enCurso) return false;
    t_enCurso->m_propios.push_back(std::move(trabajo));
    return true;
}

void DecirCancelacionesRechazadas() {
    for (const QString &mensaje : ServidorCups::tomarCancelacionesRechazadas())
        Dialogs().messageBox(mensaje, MsgStyle::Exclamation, QString());
}

}  // namespace platform::printer
