/*
 * Holds the header values and lines of one voucher in memory, either read from the database or
 * handed over by a caller that already has them. Header values sit in a vector parallel to
 * kColumnas: a column's place in that list is the index of its value, so the list, the SELECT and
 * the constructors must keep one order. Look-ups go through buscar, which turns to m_otras for
 * columns outside the list that fijar added. Lines not given at construction are queried on the
 * first call of lineas(). Nothing here writes back to the database.
 */
#include "vouchers/LecturaComprobante.h"

#include "common/ConsultasComunes.h"
#include "platform/runtime/Currency.h"
#include "vouchers/EnlaceComprobante.h"

#include <algorithm>

namespace vouchers {

namespace {

// Every header column an amount, a tax split or the totals' writing reads.
// Literals: handing a name to a look-up builds no text.
const QString kColumnas[] = {
    QStringLiteral("Letra"),
    QStringLiteral("Tipo"),
    QStringLiteral("IdCliente"),
    QStringLiteral("IdLista"),
    QStringLiteral("Fecha"),
    QStringLiteral("IVA_Tipo"),
    QStringLiteral("Moneda"),
    QStringLiteral("MonedaCotizacion"),
    QStringLiteral("DescuentoPorc"),
    QStringLiteral("RecargoPorc"),
    QStringLiteral("DescuentoMonto"),
    QStringLiteral("RecargoMonto"),
    QStringLiteral("DescuentoTotal"),
    QStringLiteral("RecargoTotal"),
    QStringLiteral("MontoComprobante"),
    QStringLiteral("ImpNeto"),
    QStringLiteral("PercepcionIIBB"),
    QStringLiteral("PercepcionIVA"),
    QStringLiteral("ConceptosNoGrav"),
    QStringLiteral("ImpuestosInternos"),
    QStringLiteral("OtrosImpuestos"),
    QStringLiteral("InteresMonto"),
};

// The place of a column in kColumnas, or -1. Callers spell names as the list does; a name in
// another case is the same column, as for the database.
int posicion(QStringView columna) {
    // Names of another length are passed over without comparing their letters.
    for (std::size_t i = 0; i < std::size(kColumnas); ++i)
        if (columna.size() == kColumnas[i].size() && columna == kColumnas[i]) return int(i);
    // Reached only when no name matched exactly, so the usual spelling never pays for case
    // folding.
    for (std::size_t i = 0; i < std::size(kColumnas); ++i)
        if (columna.size() == kColumnas[i].size() && columna.compare(kColumnas[i], Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// The same value for every amount: equal, or an amount and the number it holds exactly (a row
// takes a number into an amount column when it is written).
bool mismoValor(const QVariant &a, const QVariant &b) {
    const auto esMonto = [](const QVariant &v) {
        return v.metaType() == QMetaType::fromType<platform::Currency>();
    };
    const auto esNumero = [](const QVariant &v) {
        const int tipo = v.userType();
        return tipo == QMetaType::Double || tipo == QMetaType::Int || tipo == QMetaType::LongLong;
    };
    // Values of one type compare directly, and two empty ones are equal, so a NULL column matches
    // a NULL column.
    if (a.metaType() == b.metaType()) return a == b;
    // With a = Double 12.5 and b an amount of 12.5, monto is b and numero is a. If neither is an
    // amount, monto falls to b and the next test answers false: Int 21 and Double 21.0 count as
    // different.
    const QVariant &monto = esMonto(a) ? a : b;
    const QVariant &numero = esMonto(a) ? b : a;
    if (!esMonto(monto) || !esNumero(numero)) return false;
    const platform::Currency c = monto.value<platform::Currency>();
    // The amount's own double is the one nearest it: a number equal to it converts to it.
    return numero.toDouble() == c.toDouble();
}

}  // namespace

// Reads the header at once and leaves the lines for lineas(). When no row has that number,
// m_cabecera stays empty and m_encontrado false, which buscar, valor and fijar allow for.
LecturaComprobante::LecturaComprobante(std::int32_t nroInterno, bool presupuesto)
    : m_nroInterno(nroInterno), m_presupuesto(presupuesto) {
    QString columnas;
    for (const QString &columna : kColumnas)
        columnas += (columnas.isEmpty() ? QString() : QStringLiteral(", ")) + columna;
    consultas::Consulta c(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") + tabla() +
                          QStringLiteral(" WHERE NroInterno=") + consultas::numero(nroInterno));
    m_encontrado = !c.vacia();
    if (!m_encontrado) return;
    m_cabecera.reserve(std::size(kColumnas));
    for (const QString &columna : kColumnas) m_cabecera.push_back(c.valor(columna));
}

// Asks columna for each listed name, in list order. The lines count as read even when the vector
// is empty, so lineas() runs no query.
LecturaComprobante::LecturaComprobante(std::int32_t nroInterno, bool presupuesto,
                                       const std::function<QVariant(const QString &)> &columna,
                                       std::vector<Linea> lineas)
    : m_nroInterno(nroInterno), m_presupuesto(presupuesto), m_encontrado(true), m_lineas(std::move(lineas)) {
    m_cabecera.reserve(std::size(kColumnas));
    for (const QString &nombre : kColumnas) m_cabecera.push_back(columna(nombre));
}

// The values must come in the order of columnas(), one per name; the assertion checks their
// number, not their order.
LecturaComprobante::LecturaComprobante(std::int32_t nroInterno, bool presupuesto,
                                       std::vector<QVariant> cabecera, std::vector<Linea> lineas)
    : m_nroInterno(nroInterno),
      m_presupuesto(presupuesto),
      m_encontrado(true),
      m_cabecera(std::move(cabecera)),
      m_lineas(std::move(lineas)) {
    Q_ASSERT(m_cabecera.size() == std::size(kColumnas));
}

std::span<const QString> LecturaComprobante::columnas() {
    return kColumnas;
}

const QString &LecturaComprobante::tabla() const {
    return m_presupuesto ? EnlaceComprobante::TablaPresupuestos : EnlaceComprobante::TablaFacturas;
}

const QVariant *LecturaComprobante::buscar(QStringView columna) const {
    const int i = posicion(columna);
    // A listed column has no value when the voucher was not found, because the header vector is
    // then empty.
    if (i >= 0) return i < int(m_cabecera.size()) ? &m_cabecera[std::size_t(i)] : nullptr;
    for (const auto &[nombre, valor] : m_otras)
        if (columna.size() == nombre.size() && columna.compare(nombre, Qt::CaseInsensitive) == 0)
            return &valor;
    return nullptr;
}

QVariant *LecturaComprobante::buscar(QStringView columna) {
    return const_cast<QVariant *>(std::as_const(*this).buscar(columna));
}

// Gives an empty QVariant when the voucher was not found.
QVariant LecturaComprobante::valor(const QString &columna) const {
    const QVariant *v = buscar(columna);
    Q_ASSERT(!m_encontrado || v);  // a column the header read leaves out
    return v ? *v : QVariant();
}

// Replaces the value in memory, for later calls of valor. A column outside the list is added once;
// setting it again, in whatever case, overwrites that entry.
void LecturaComprobante::fijar(const QString &columna, const QVariant &valor) {
    if (!m_encontrado) return;
    if (QVariant *v = buscar(columna))
        *v = valor;
    else
        m_otras.emplace_back(columna, valor);
}

// Lines are compared by position, and both readings must already hold theirs: unread lines make
// the answer false, since this const method does not load them. The voucher number, the table and
// the columns in m_otras take no part.
bool LecturaComprobante::mismosValores(const LecturaComprobante &otra) const {
    const auto mismaLinea = [](const Linea &a, const Linea &b) {
        return mismoValor(a.GNE, b.GNE) && mismoValor(a.Importe, b.Importe) &&
               mismoValor(a.Alic_IVA, b.Alic_IVA);
    };
    return m_encontrado == otra.m_encontrado &&
           std::equal(m_cabecera.begin(), m_cabecera.end(), otra.m_cabecera.begin(), otra.m_cabecera.end(),
                      mismoValor) &&
           m_lineas && otra.m_lineas &&
           std::equal(m_lineas->begin(), m_lineas->end(), otra.m_lineas->begin(), otra.m_lineas->end(),
                      mismaLinea);
}

// The query runs once, so the lines are those stored at the first call, not at construction; later
// calls return the same vector.
const std::vector<LecturaComprobante::Linea> &LecturaComprobante::lineas() {
    if (!m_lineas)
        m_lineas =
            leerLineas(QStringLiteral("SELECT GNE, Importe, Alic_IVA FROM ") + tabla() +
                       QStringLiteral("_Articulos WHERE NroInterno=") + consultas::numero(m_nroInterno));
    return *m_lineas;
}

// Fields are taken by position: sql must select GNE, Importe and Alic_IVA in that order. No rows
// give an empty vector.
std::vector<LecturaComprobante::Linea> LecturaComprobante::leerLineas(const QString &sql) {
    consultas::Consulta c(sql);
    std::vector<Linea> lineas;
    for (auto &rs = c.rs(); !rs.EOF_(); rs.moveNext())
        lineas.push_back({rs.field(0).value(), rs.field(1).value(), rs.field(2).value()});
    return lineas;
}

}  // namespace vouchers
