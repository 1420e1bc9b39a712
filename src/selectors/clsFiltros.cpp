/*
 * Fills search rows with a table, a subject, an SQL condition and a set of fields. The fixed
 * searches describe themselves as a Preset and hand it to AplicarColumnas, which offers a wanted
 * column only when the open connection's catalogue lists it, so a column the database lacks is
 * left out without an error. Additional fields take another path: FiltroComodines reads them as
 * rows of Comodines. Both ways append to the row passed in and keep nothing in this class. The
 * align methods work afterwards on finished rows and give them one common align point.
 */
#include "selectors/clsFiltros.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "data/ConexionPrincipal.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeErrors.h"
#include "selectors/VornFiltro.h"
#include "session/EstadoSesion.h"

#include <QStringList>
#include <algorithm>
#include <optional>

namespace {

// What a column preset gives the row; a subject or condition not given keeps the row's.
struct Preset {
    QString table;
    std::optional<QString> subject;
    // Absent and empty differ: without a value the row keeps its condition, while an empty
    // QString, as FiltroProductos and FiltroMarcas give, is passed on and replaces the condition
    // of an earlier search.
    std::optional<QString> whereSql;
    QString tablaCatalogo;
    // Only tells which columns are wanted; its order has no effect on the order of the fields.
    QStringList columnas;
};

QString EmpresaActual() {
    return consultas::numero(mMainTramvale::Sesion().EmpresaActual);
}

// Offers the preset's columns in the order the catalogue gives them. The server may give table
// names in small letters; column names are compared as they stand.
void AplicarColumnas(VornFiltro &filtro, const Preset &preset, const QString &seleccionado) {
    filtro.SetTable(preset.table);
    if (preset.subject) filtro.SetSubject(*preset.subject);
    if (preset.whereSql) filtro.SetWhereSQL(*preset.whereSql);
    const std::vector<platform::db::CatalogueColumn> catalogo =
        data::ConexionPrincipalAbierta().columnCatalogue();
    // The position is remembered and selected after the loop; when no offered column has the
    // requested name, this function leaves the row's selection alone.
    std::optional<std::int16_t> elegido;
    for (const platform::db::CatalogueColumn &c : catalogo) {
        if (c.table.compare(preset.tablaCatalogo, Qt::CaseInsensitive) != 0 ||
            !preset.columnas.contains(c.column))
            continue;
        const std::int16_t posicion = filtro.AddField(c.column, QString(), QString());
        if (!seleccionado.isEmpty() && seleccionado.compare(c.column, Qt::CaseInsensitive) == 0)
            elegido = posicion;
    }
    if (elegido) filtro.SelectField(*elegido);
}

const QStringList ColumnasClientes{QStringLiteral("Numero"), QStringLiteral("Nombre"),
                                   QStringLiteral("Contacto")};

}  // namespace

void clsFiltros::FiltroClientesProveedores(VornFiltro &Filtro, const QString &Tipo,
                                           const QString &SelectedField, const QString &sLabel) {
    Preset preset{QStringLiteral("Clientes"), {}, {}, QStringLiteral("Clientes"), ColumnasClientes};
    const struct {
        const char *tipo, *subject;
    } tipos[] = {{"C", "Cliente"}, {"P", "Proveedor"}, {"O", "Cliente Ocasional"}};
    for (const auto &t : tipos)
        if (Tipo == QLatin1String(t.tipo)) {
            // The caller's label takes the place of the built-in subject, but the condition still
            // follows Tipo: "P" with the label "Fabricante" shows that label and filters on P.
            preset.subject = sLabel.isEmpty() ? QString::fromUtf8(t.subject) : sLabel;
            preset.whereSql = QStringLiteral("Tipo = ") + platform::db::SqlQuote::text(Tipo);
        }
    // Reached for an unknown Tipo as well, so such a row still gets the table and its columns.
    AplicarColumnas(Filtro, preset, SelectedField);
}

void clsFiltros::FiltroProductos(VornFiltro &Filtro, const QString &SelectedField) {
    AplicarColumnas(Filtro,
                    {QStringLiteral("Productos"),
                     QStringLiteral("Producto"),
                     QString(),
                     QStringLiteral("Productos"),
                     {QStringLiteral("Numero"), QStringLiteral("Nombre")}},
                    SelectedField);
}

void clsFiltros::FiltroRubrosSubRubros(VornFiltro &Filtro, std::int32_t Tipo, const QString &SelectedField) {
    // Groups and sub-groups share the table Rubros, and both are limited to the session's company.
    QString condicion = QStringLiteral("Empresa = ") + EmpresaActual();
    // A sub-group is a row that hangs from a group: every test of the reference must hold.
    if (Tipo != 0)
        condicion += QStringLiteral(" AND (Referencia <> -1 AND Referencia <> 0 AND NOT IsNull(Referencia))");
    AplicarColumnas(Filtro,
                    {QStringLiteral("Rubros"),
                     Tipo == 0 ? QStringLiteral("Rubro") : QStringLiteral("Sub Rubro"),
                     condicion,
                     QStringLiteral("Rubros"),
                     {QStringLiteral("Codigo"), QStringLiteral("Nombre")}},
                    SelectedField);
}

void clsFiltros::FiltroMarcas(VornFiltro &Filtro, const QString &SelectedField) {
    AplicarColumnas(Filtro,
                    {QStringLiteral("Marcas"),
                     QStringLiteral("Marca"),
                     QString(),
                     QStringLiteral("Marcas"),
                     {QStringLiteral("Nombre")}},
                    SelectedField);
}

void clsFiltros::FiltroComodines(VornFiltro &Filtro, const QString &Tabla, const QString &Subject) {
    Filtro.SetTable(QStringLiteral("Comodines"));
    Filtro.SetSubject(Subject.isEmpty() ? QStringLiteral("Campo Adicional") : Subject);
    Filtro.SetWhereSQL(QString());
    // Both sides are put in capitals, so the case in which the tag was stored or passed does not
    // matter.
    consultas::Consulta definiciones(QStringLiteral("SELECT * FROM Comodines WHERE UCASE(Tabla) = ") +
                                     platform::db::SqlQuote::text(Tabla.toUpper()) +
                                     QStringLiteral(" AND Empresa = ") + EmpresaActual());
    platform::db::Recordset &rs = definiciones.rs();
    for (; !rs.EOF_(); rs.moveNext())
        Filtro.AddField(
            QStringLiteral("Id") + QString::number(platform::CLng(rs.value(QStringLiteral("IdComodin")))),
            platform::CStr(rs.value(QStringLiteral("Nombre"))), QString());
    // Without definitions a fresh row has no field 0 to select, hence the test.
    if (Filtro.FieldsCount() > 0) Filtro.SelectField(0);
}

void clsFiltros::AlignPoints(const QList<QWidget *> &Filtros) {
    auto *primero = Filtros.isEmpty() ? nullptr : qobject_cast<VornFiltro *>(Filtros.front());
    // An empty list ends here too, whereas AlignPoints2 simply returns for one.
    if (!primero) platform::RuntimeErrors::raise(platform::RuntimeErrors::TypeMismatch);
    QList<VornFiltro *> filas;
    for (QWidget *control : Filtros)
        if (auto *fila = qobject_cast<VornFiltro *>(control)) filas << fila;
    AlignPoints2(filas);
}

void clsFiltros::AlignPoints2(const QList<VornFiltro *> &Filtros) {
    if (Filtros.isEmpty()) return;
    // The maximum is complete before the first row is changed: points 40, 65 and 50 give 65 to all
    // three.
    std::int32_t punto = Filtros.front()->AlignPoint();
    for (const VornFiltro *fila : Filtros) punto = std::max(punto, fila->AlignPoint());
    for (VornFiltro *fila : Filtros) {
        fila->SetAutoAlign(false);
        fila->SetAlignPoint(punto);
    }
}
