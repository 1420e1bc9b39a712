#include "vouchers/LecturaComprobante.h"

#include "common/ConsultasComunes.h"
#include "vouchers/EnlaceComprobante.h"

namespace vouchers {

namespace {

// Every header column an amount, a tax split or the totals' writing reads.
const char *const kColumnas[] = {
    "Letra",          "Tipo",           "IdCliente",        "IdLista",         "Fecha",
    "IVA_Tipo",       "Moneda",         "MonedaCotizacion", "DescuentoPorc",   "RecargoPorc",
    "DescuentoMonto", "RecargoMonto",   "DescuentoTotal",   "RecargoTotal",    "MontoComprobante",
    "ImpNeto",        "PercepcionIIBB", "PercepcionIVA",    "ConceptosNoGrav", "ImpuestosInternos",
    "OtrosImpuestos", "InteresMonto",
};

}  // namespace

LecturaComprobante::LecturaComprobante(std::int32_t nroInterno, bool presupuesto)
    : m_nroInterno(nroInterno), m_presupuesto(presupuesto) {
    QString columnas;
    for (const char *columna : kColumnas)
        columnas += (columnas.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(columna);
    consultas::Consulta c(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") + tabla() +
                          QStringLiteral(" WHERE NroInterno=") + consultas::numero(nroInterno));
    m_encontrado = !c.vacia();
    if (!m_encontrado) return;
    for (const char *columna : kColumnas) {
        const QString nombre = QLatin1String(columna);
        m_cabecera.insert(nombre, c.valor(nombre));
    }
}

LecturaComprobante::LecturaComprobante(std::int32_t nroInterno, bool presupuesto,
                                       const std::function<QVariant(const QString &)> &columna,
                                       std::vector<Linea> lineas)
    : m_nroInterno(nroInterno), m_presupuesto(presupuesto), m_encontrado(true), m_lineas(std::move(lineas)) {
    for (const char *nombre : kColumnas) {
        const QString texto = QLatin1String(nombre);
        m_cabecera.insert(texto, columna(texto));
    }
}

const QString &LecturaComprobante::tabla() const {
    return m_presupuesto ? EnlaceComprobante::TablaPresupuestos : EnlaceComprobante::TablaFacturas;
}

// Callers spell a column as the header does, most often: a name of other case is looked for among the
// few columns.
QHash<QString, QVariant>::const_iterator LecturaComprobante::buscar(const QString &columna) const {
    const auto it = m_cabecera.constFind(columna);
    if (it != m_cabecera.constEnd()) return it;
    for (auto otra = m_cabecera.constBegin(); otra != m_cabecera.constEnd(); ++otra)
        if (otra.key().compare(columna, Qt::CaseInsensitive) == 0) return otra;
    return m_cabecera.constEnd();
}

QVariant LecturaComprobante::valor(const QString &columna) const {
    const auto it = buscar(columna);
    Q_ASSERT(!m_encontrado || it != m_cabecera.constEnd());  // a column the header read leaves out
    return it == m_cabecera.constEnd() ? QVariant() : *it;
}

void LecturaComprobante::fijar(const QString &columna, const QVariant &valor) {
    if (!m_encontrado) return;
    const auto it = buscar(columna);
    const QString nombre = it == m_cabecera.constEnd() ? columna : it.key();
    m_cabecera.insert(nombre, valor);
}

const std::vector<LecturaComprobante::Linea> &LecturaComprobante::lineas() {
    if (!m_lineas)
        m_lineas =
            leerLineas(QStringLiteral("SELECT GNE, Importe, Alic_IVA FROM ") + tabla() +
                       QStringLiteral("_Articulos WHERE NroInterno=") + consultas::numero(m_nroInterno));
    return *m_lineas;
}

std::vector<LecturaComprobante::Linea> LecturaComprobante::leerLineas(const QString &sql) {
    consultas::Consulta c(sql);
    std::vector<Linea> lineas;
    for (auto &rs = c.rs(); !rs.EOF_(); rs.moveNext())
        lineas.push_back({rs.field(0).value(), rs.field(1).value(), rs.field(2).value()});
    return lineas;
}

}  // namespace vouchers
