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

QString textoEnParte(const QString &nombre, int salidas, int total, const QString &causa) {
    QString texto = salidas == 1 ? QStringLiteral("Se imprimió 1 de las ")
                                 : QStringLiteral("Se imprimieron ") + QString::number(salidas) +
                                       QStringLiteral(" de las ");
    texto += QString::number(total) + QStringLiteral(" copias de ") + nombre;
    texto += QStringLiteral("; las demás no se imprimirán");
    QString porque = causa.trimmed();
    while (porque.endsWith(QLatin1Char('.'))) porque.chop(1);
    if (!porque.isEmpty()) texto += QStringLiteral(" (") + porque.left(1).toLower() + porque.mid(1) + ')';
    return texto + QLatin1Char('.');
}

}  // namespace

ImpresionEnParte::ImpresionEnParte(QString nombre, int salidas, int total, long numero, const QString &causa)
    : VbError(numero, textoEnParte(nombre, salidas, total, causa)),
      m_nombre(std::move(nombre)),
      m_salidas(salidas),
      m_total(total) {}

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
        if (e.liberados() == 0) throw VbError(e.number(), e.causa());
        throw ImpresionEnParte(m_nombre, suma(copias, static_cast<std::size_t>(e.liberados())), total,
                               e.number(), e.causa());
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
