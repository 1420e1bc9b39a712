/*
 * Holds what a run changes on an opened report and answers, from the run's value or else the
 * design's, what the renderer asks for. Formulas and the selection are kept as text: a setter
 * parses a trial copy to reject bad text, and the parsed getters parse again when called. That
 * second parse resolves field names against campos(), whose list changes once setDatos has run, so
 * columns must not be carried over from before it.
 */
#include "platform/report/Informe.h"

#include "platform/db/Recordset.h"
#include "platform/report/ErroresInforme.h"
#include "platform/runtime/ErrorState.h"

#include <QPageSize>
#include <QSizeF>

namespace platform::report {

namespace {

// An inch is 1440 twips and 25.4 mm, so one millimetre is about 56.69 twips and A4's 210 mm width
// comes to about 11906.
constexpr double kTwipsPorMilimetro = 1440 / 25.4;

[[noreturn]] void noExiste(const QString &que, const QString &nombre) {
    throw VbError(kErrorNoExiste, QStringLiteral("El informe no tiene ") + que + QStringLiteral(" \"") +
                                      nombre + QLatin1Char('"'));
}

}  // namespace

// Reads by row index and not by moving a cursor. A negative record count is raised to 0 for the
// reserve, since as an unsigned size it would be enormous, and the loop then copies no rows.
DatosInforme DatosInforme::DeRecordset(db::Recordset &rs) {
    DatosInforme d;
    const int columnas = rs.fieldCount();
    for (int i = 0; i < columnas; ++i) d.campos << rs.field(i).name();
    const long filas = rs.recordCount();
    d.filas.reserve(std::size_t(std::max(filas, 0L)));
    for (long f = 0; f < filas; ++f) {
        std::vector<QVariant> fila(static_cast<std::size_t>(columnas));
        for (int c = 0; c < columnas; ++c) fila[std::size_t(c)] = rs.valueAt(f, c);
        d.filas.push_back(std::move(fila));
    }
    return d;
}

Informe::Informe(DisenoInforme diseno, QString ruta) : m_diseno(std::move(diseno)), m_ruta(std::move(ruta)) {}

std::unique_ptr<Informe> Informe::Abrir(const QString &ruta) {
    return std::make_unique<Informe>(DisenoInforme::Leer(ruta), ruta);
}

// The flag, not the contents, marks the data as bound, so a table without rows or fields still
// replaces the design's field list.
void Informe::setDatos(DatosInforme datos) {
    m_datos = std::move(datos);
    m_conDatos = true;
}

const QStringList &Informe::campos() const {
    return m_conDatos ? m_datos.campos : m_diseno.campos;
}

int Informe::campo(const QString &nombre) const {
    const int i = int(campos().indexOf(nombre));
    if (i < 0) noExiste(QStringLiteral("el campo"), nombre);
    return i;
}

// The resolver handed to the formula parser: -1 stands for another table or an unknown field. The
// table matches in any case, the field only exactly, both after trimming.
int Informe::buscarCampo(const QString &tabla, const QString &campo) const {
    if (tabla.trimmed().compare(m_diseno.tabla, Qt::CaseInsensitive) != 0) return -1;
    return int(campos().indexOf(campo.trimmed()));
}

void Informe::setFormula(const QString &nombre, const QString &texto) {
    const qsizetype i = m_diseno.formulas.indexOf(nombre);
    if (i < 0) noExiste(QStringLiteral("la fórmula"), nombre);
    // Parsed only for the exception it may throw, which leaves the stored text untouched.
    [[maybe_unused]] const FormulaInforme prueba(
        texto, [this](const QString &t, const QString &c) { return buscarCampo(t, c); });
    m_diseno.valoresFormulas[i] = texto;
}

// Unlike setFormula, an unknown name gives an empty text and no error.
QString Informe::formula(const QString &nombre) const {
    const qsizetype i = m_diseno.formulas.indexOf(nombre);
    return i < 0 ? QString() : m_diseno.valoresFormulas[i];
}

FormulaInforme Informe::formulaParseada(const QString &nombre) const {
    return FormulaInforme(formula(nombre),
                          [this](const QString &t, const QString &c) { return buscarCampo(t, c); });
}

void Informe::agregarOrden(int columna, int direccion) {
    m_ordenes.emplace_back(columna, direccion);
}

SeccionInforme &Informe::seccion(const QString &nombre) {
    for (SeccionInforme &s : m_diseno.secciones)
        if (s.nombre == nombre) return s;
    noExiste(QStringLiteral("la sección"), nombre);
}

// Corners become a position and a size: x 100 to 400 is a width of 300. Setting the fill makes the
// renderer paint a solid box and not a frame.
void Informe::agregarCaja(const QString &nombre, double x1, double y1, double x2, double y2,
                          const QColor &color) {
    ObjetoInforme caja;
    caja.tipo = ObjetoInforme::Tipo::Caja;
    caja.x = x1;
    caja.y = y1;
    caja.ancho = x2 - x1;
    caja.alto = y2 - y1;
    caja.color = color;
    caja.relleno = color;
    seccion(nombre).objetos.push_back(caja);
}

double Informe::anchoSeccion() const {
    return pagina().width() - 2 * m_diseno.margen;
}

void Informe::setSeleccion(const QString &texto) {
    [[maybe_unused]] const FormulaInforme prueba(
        texto, [this](const QString &t, const QString &c) { return buscarCampo(t, c); });
    m_seleccion = texto;
}

FormulaInforme Informe::seleccionParseada() const {
    return FormulaInforme(m_seleccion,
                          [this](const QString &t, const QString &c) { return buscarCampo(t, c); });
}

// The initial 0, like any unknown code, falls through to the design's value.
int Informe::orientacion() const {
    return m_orientacion == 1 || m_orientacion == 2 ? m_orientacion : m_diseno.orientacion;
}

int Informe::tamanoPapel() const {
    return m_tamanoPapel == 1 || m_tamanoPapel == 5 || m_tamanoPapel == 9 ? m_tamanoPapel
                                                                          : m_diseno.tamanoPapel;
}

QSizeF Informe::pagina() const {
    const QPageSize::PageSizeId id = tamanoPapel() == 1   ? QPageSize::Letter
                                     : tamanoPapel() == 5 ? QPageSize::Legal
                                                          : QPageSize::A4;
    QSizeF milimetros = QPageSize(id).size(QPageSize::Millimeter);
    // The sizes come upright, so landscape swaps width and height before the change to twips.
    if (orientacion() == 2) milimetros.transpose();
    return milimetros * kTwipsPorMilimetro;
}

}  // namespace platform::report
