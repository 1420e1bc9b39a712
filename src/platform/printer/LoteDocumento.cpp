/*
 * Holds the jobs of one document and releases them together, the print server's first and then
 * those kept in m_propios. The lote in force is a pointer per thread, which the constructor sets
 * and the destructor puts back; the static anotarTrabajo and retener reach the lote through it.
 * Copies are noted per job, so that a release that stops midway can be counted in copies and
 * worded by the text helpers as an ImpresionEnParte.
 */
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

QString sinPuntoFinal(const QString &texto) {
    // The cause ends up inside parentheses or before a full stop added later, so its own are
    // dropped: "Sin papel." becomes "Sin papel".
    QString porque = texto.trimmed();
    while (porque.endsWith(QLatin1Char('.'))) porque.chop(1);
    return porque;
}

// "la copia 2", "las copias 3 a 4".
QString copiasDesdeHasta(int desde, int hasta) {
    return desde >= hasta ? QStringLiteral("la copia %1").arg(desde)
                          : QStringLiteral("las copias %1 a %2").arg(desde).arg(hasta);
}

// "Se imprimió 1 de las 2 copias de F/V A-0001-00000122", "Se imprimieron 2 de las 3 …".
QString salieron(const QString &nombre, int salidas, int total) {
    return (salidas == 1
                ? QStringLiteral("Se imprimió 1 de las ")
                : QStringLiteral("Se imprimieron ") + QString::number(salidas) + QStringLiteral(" de las ")) +
           QString::number(total) + QStringLiteral(" copias de ") + nombre;
}

bool variasInciertas(const QString &nombre, const QString &incierta, const CopiasInciertas &inciertas) {
    // When the uncertain copies are the whole document, incierta is just its name and counts as
    // one thing: copies 1 to 3 of 3 give false, copies 2 to 3 of 3 give true.
    return incierta != nombre && inciertas.hasta > inciertas.desde;
}

QString textoEnParte(const QString &nombre, int salidas, int total, const QString &causa,
                     const CopiasInciertas &inciertas, const QString &incierta) {
    const QString porque = sinPuntoFinal(causa);
    if (inciertas.desde == 0) {
        // Nothing came out for sure: the failure itself, as when nothing did.
        if (salidas == 0)
            return porque.isEmpty() ? QString() : porque.left(1).toUpper() + porque.mid(1) + '.';
        QString texto = salieron(nombre, salidas, total) + QStringLiteral("; las demás no se imprimirán");
        if (!porque.isEmpty()) texto += QStringLiteral(" (") + porque.left(1).toLower() + porque.mid(1) + ')';
        return texto + QLatin1Char('.');
    }
    // Those that may print are said apart: only the copies cancelled for sure "no se imprimirán".
    const int cuantasInciertas = inciertas.hasta - inciertas.desde + 1;
    // The copies are taken to lie in order: printed, uncertain, cancelled. With 5 copies, 1
    // printed and 2 to 3 uncertain, 5 - 1 - 2 leaves 2 cancelled, named from hasta + 1 as "las
    // copias 4 a 5".
    const int canceladas = total - salidas - cuantasInciertas;
    QString texto = salidas > 0 ? salieron(nombre, salidas, total) : QString();
    if (canceladas > 0) {
        const QString cuales = copiasDesdeHasta(inciertas.hasta + 1, total);
        texto += texto.isEmpty() ? cuales.left(1).toUpper() + cuales.mid(1) + QStringLiteral(" de ") + nombre
                                 : QStringLiteral("; ") + cuales;
        texto += canceladas == 1 ? QStringLiteral(" no se imprimirá") : QStringLiteral(" no se imprimirán");
    }
    if (!texto.isEmpty()) texto += QStringLiteral(". ");
    return texto + ServidorCups::LiberacionSinContestar(incierta, porque,
                                                        variasInciertas(nombre, incierta, inciertas));
}

// The copies that may print as the clerk reads them: "la copia 2 de F/V …", or the name when they
// are all of it.
QString nombrarInciertas(const QString &nombre, const CopiasInciertas &inciertas, int total) {
    if (inciertas.desde == 0) return {};
    if (inciertas.desde == 1 && inciertas.hasta >= total) return nombre;
    return copiasDesdeHasta(inciertas.desde, inciertas.hasta) + QStringLiteral(" de ") + nombre;
}

// The copies of the server's jobs (by the lote's order) that came out, and those left unsettled.
struct Cuenta {
    int salidas = 0;
    int detenidas = 0;
    CopiasInciertas inciertas;
};

Cuenta contar(const std::vector<ServidorCups::Salida> &salidas, const std::vector<int> &copias) {
    Cuenta cuenta;
    int antes = 0;
    for (std::size_t i = 0; i < salidas.size(); ++i) {
        // A job whose document was never confirmed carries no copies.
        const int suyas = i < copias.size() ? copias[i] : 0;
        switch (salidas[i]) {
            case ServidorCups::Salida::Detenida:
                cuenta.detenidas += suyas;
                // A stopped job was released all the same, so its copies count both as detenidas
                // and as salidas.
                [[fallthrough]];
            case ServidorCups::Salida::Impresa:
                cuenta.salidas += suyas;
                break;
            case ServidorCups::Salida::Incierta:
                // Copies are numbered from 1 across the jobs: with jobs of 1, 2 and 1 copies and
                // the second unanswered, antes is 1 and the range is 2 to 3.
                if (suyas > 0) cuenta.inciertas = {antes + 1, antes + suyas};
                break;
            case ServidorCups::Salida::Pendiente:
            case ServidorCups::Salida::Cancelada:
                break;
        }
        // Advances whatever became of the job, since it marks a position among the copies and not
        // how many came out.
        antes += suyas;
    }
    return cuenta;
}

}  // namespace

// The base is built first, so the text is made while nombre is still intact; after the move, the
// members read m_nombre instead, which must stay declared before m_incierta and m_varias. Copies
// count as cancelled when printed plus uncertain fall short of the total: 1 printed and copy 2
// uncertain is true of 3 copies, false of 2.
ImpresionEnParte::ImpresionEnParte(QString nombre, int salidas, int total, long numero, const QString &causa,
                                   CopiasInciertas inciertas)
    : VbError(numero, textoEnParte(nombre, salidas, total, causa, inciertas,
                                   nombrarInciertas(nombre, inciertas, total))),
      m_nombre(std::move(nombre)),
      m_salidas(salidas),
      m_total(total),
      m_incierta(nombrarInciertas(m_nombre, inciertas, total)),
      m_varias(variasInciertas(m_nombre, m_incierta, inciertas)),
      m_canceladas(salidas + (inciertas.desde == 0 ? 0 : inciertas.hasta - inciertas.desde + 1) < total) {}

QString ImpresionEnParte::sinContestar() const {
    if (m_incierta.isEmpty()) return {};
    return ServidorCups::LiberacionSinContestar(m_incierta, QString(), m_varias);
}

LoteDocumento::LoteDocumento(const QString &nombre)
    : m_nombre(nombre), m_servidor(nombre), m_anterior(t_enCurso) {
    t_enCurso = this;
}

LoteDocumento::~LoteDocumento() {
    // Lotes nested on one thread must end in the reverse order of their creation, as each puts
    // back the one it found.
    t_enCurso = m_anterior;
    // Finds jobs only when liberar was not called or failed before it took or cleared them; those
    // already released are no longer in m_propios.
    for (Retenido &r : m_propios)
        if (r.cancelar) r.cancelar();
}

int LoteDocumento::liberar() {
    // Each job is one copy or carries its copies: what came out is counted in copies.
    std::vector<int> copias = m_copiasServidor;
    // Appended after the server's jobs, in the order of release, so that the first n entries
    // belong to the first n jobs released.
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
        // Only the server's jobs can have come out here, but total was taken earlier and still
        // includes the copies of the own jobs just cancelled.
        const Cuenta cuenta = contar(m_servidor.salidas(), m_copiasServidor);
        // Nothing came out, nor may: the failure itself.
        if (cuenta.salidas == 0 && cuenta.inciertas.desde == 0)
            throw VbError(e.number(), textoEnParte(m_nombre, 0, total, e.causa(), {}, {}));
        throw ImpresionEnParte(m_nombre, cuenta.salidas, total, e.number(), e.causa(), cuenta.inciertas);
    }
    m_detenidas = contar(m_servidor.salidas(), m_copiasServidor).detenidas;
    // Taken out of the member before any is released, so that if one throws, the destructor does
    // not cancel jobs that already went.
    std::vector<Retenido> propios = std::move(m_propios);
    m_propios.clear();
    for (std::size_t i = 0; i < propios.size(); ++i) {
        try {
            // Every Retenido needs its liberar set, while cancelar may be empty.
            propios[i].liberar();
        } catch (const VbError &e) {
            for (std::size_t j = i + 1; j < propios.size(); ++j)
                if (propios[j].cancelar) propios[j].cancelar();
            // With copies 2, 1, 1, the first job the server's, a failure in the last finds
            // liberados at 2 and reports 2 + 1 = 3 of 4 copies. If the sum is 0, the original
            // error goes on unchanged.
            const int salidas = suma(copias, static_cast<std::size_t>(liberados));
            if (salidas == 0) throw;
            throw ImpresionEnParte(m_nombre, salidas, total, e.number(), e.description());
        }
        ++liberados;
    }
    // Counts jobs, not copies: one job carrying 3 copies adds 1.
    return liberados;
}

// For a failure before liberar. The total comes from the caller because m_copiasServidor knows
// only the jobs noted so far; it is raised to salidas if smaller, so the text cannot say more
// copies printed than there were.
std::optional<ImpresionEnParte> LoteDocumento::enParte(const VbError &falla, int total) const {
    const int salidas = contar(m_servidor.salidas(), m_copiasServidor).salidas;
    if (salidas == 0) return std::nullopt;
    return ImpresionEnParte(m_nombre, salidas, std::max(total, salidas), falla.number(), falla.description());
}

// contar pairs these entries with the server's results by index, so this must be called once per
// job, in the order the jobs are sent.
void LoteDocumento::anotarTrabajo(int copias) {
    if (t_enCurso) t_enCurso->m_copiasServidor.push_back(copias);
}

// On false the job is dropped without calling either of its functions, and printing it is left to
// the caller.
bool LoteDocumento::retener(Retenido trabajo) {
    if (!t_enCurso) return false;
    t_enCurso->m_propios.push_back(std::move(trabajo));
    return true;
}

void DecirCancelacionesRechazadas() {
    // With nothing refused no box appears, so it can be called after every print.
    for (const QString &mensaje : ServidorCups::tomarCancelacionesRechazadas())
        Dialogs().messageBox(mensaje, MsgStyle::Exclamation, QString());
}

}  // namespace platform::printer
