/*
 * Lets the user review the articles in the work table Tramelo: filter, mark, change quantities,
 * delete, and price against a list. The grid edits through the open recordset m_filas, while
 * filtering, marking all and pricing run SQL on the table and then mostly reopen it. Selec is the
 * shared state: a row with "X" is one that Cotizar prices and AceptarAnalisis keeps. The analysis
 * flag chooses the columns and the default order of the grid. Cargar comes first, as the row
 * methods find no rows until the recordset is open.
 */
#include "mainwindow/RevisionArticulos.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/basVornCommonDecimales.h"
#include "common/basVornCommonImpuestos.h"
#include "common/fnGeneralesImportes.h"
#include "data/NuevoRecordset.h"
#include "data/basFuncionesCompartidasADO.h"
#include "mainwindow/AnalisisFacturacion.h"
#include "mainwindow/TablaTramelo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"

namespace {

using platform::Currency;
using platform::db::Recordset;

const QString SeleccionAnalisis = QStringLiteral(
    "SELECT CodProdPrincipal AS Codigo, Detalle, VentasA, VentasX, ComprasA, ComprasX, CantidadTotal AS "
    "Cantidad, "
    "Precio, Importe, Alic_IVA, ID, Selec FROM Tramelo ");
const QString OrdenAnalisis = QStringLiteral(" ORDER BY Importe DESC");
const QString SeleccionRevision = QStringLiteral(
    "SELECT CodProdPrincipal AS Codigo, Detalle, CantidadTotal AS Cantidad, Precio, Importe, Alic_IVA, ID, "
    "Selec "
    "FROM Tramelo ");
const QString OrdenRevision = QStringLiteral(" ORDER BY ID");

const QString Marca = QStringLiteral("X");

}  // namespace

RevisionArticulos::RevisionArticulos(platform::db::Connection &trabajo, bool analisis)
    : m_trabajo(trabajo), m_analisis(analisis), m_filas(std::make_unique<Recordset>()) {}

RevisionArticulos::~RevisionArticulos() {
    basFuncionesCompartidasADO::CerrarRecordset(m_filas);
}

void RevisionArticulos::Cargar() {
    // The grid is opened last so that its query sees the table as these steps leave it. Only a
    // failure of that opening is caught here; it is recorded and the recordset gives no rows.
    TablaTramelo::EjecutarPasandoFallos(m_trabajo, TablaTramelo::ColumnasRevision);
    if (m_analisis) AnalisisFacturacion::AgregarRubros(m_trabajo);
    try {
        CargarGrilla();
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
    }
}

void RevisionArticulos::CargarGrilla(const QString &donde, const QString &orden) {
    mMainTramvale::NuevoRecordset(m_filas);
    // The condition and the order are appended as they come, so each must bring its own leading
    // space and keyword. An empty order takes that of the mode: largest amount first in the
    // analysis, ID otherwise.
    const QString sql = (m_analisis ? SeleccionAnalisis : SeleccionRevision) + donde +
                        (orden.isEmpty() ? (m_analisis ? OrdenAnalisis : OrdenRevision) : orden);
    // The recordset is opened for writing because EliminarFila, CambiarCantidad and AlternarMarca
    // change the table through it.
    m_filas->open(sql, m_trabajo, platform::db::CursorType::Dynamic, platform::db::LockType::Optimistic);
}

long RevisionArticulos::CantidadRegistros() const {
    // A closed recordset counts as 0 rows, which makes IrAFila refuse every row instead of moving
    // in it.
    return m_filas->isOpen() ? m_filas->recordCount() : 0;
}

// The marked signs are joined with OR inside parentheses, and the ids above 0 follow with AND.
// Positive and zero marked with idRubro 5 gives WHERE (CantidadTotal > 0 OR CantidadTotal = 0) AND
// IdRubro=5. Without the parentheses AND would bind first and the rubro would limit only the last
// sign.
QString RevisionArticulos::CondicionFiltro(bool positivos, bool negativos, bool cero, std::int32_t idRubro,
                                           std::int32_t idSubRubro) {
    const QString inicio = QStringLiteral(" WHERE (");
    QString condicion = inicio;
    const auto agregarSigno = [&](bool marcado, const char *comparacion) {
        if (!marcado) return;
        if (condicion != inicio) condicion += QStringLiteral(" OR ");
        condicion += QLatin1String(comparacion);
    };
    agregarSigno(positivos, " CantidadTotal > 0");
    agregarSigno(negativos, " CantidadTotal < 0");
    agregarSigno(cero, " CantidadTotal = 0");
    // With no sign marked the opening is dropped, so the first id starts its own WHERE; with no id
    // either, the empty result filters nothing.
    condicion = condicion == inicio ? QString() : condicion + QLatin1Char(')');
    const auto agregarRubro = [&condicion](std::int32_t id, const char *columna) {
        if (id <= 0) return;
        condicion += (condicion.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
                     QLatin1String(columna) + consultas::numero(id);
    };
    agregarRubro(idRubro, " IdRubro=");
    agregarRubro(idSubRubro, " IdSubRubro=");
    return condicion;
}

void RevisionArticulos::Filtrar(const QString &condicion) {
    // The marks are cleared in the whole table, not just in the rows shown: Cotizar looks for "X"
    // without regard to the filter, so a hidden row left marked would be priced too.
    m_trabajo.execute(QStringLiteral("UPDATE Tramelo SET Selec=''"));
    CargarGrilla(condicion);
}

void RevisionArticulos::MarcarTodos(const QString &modo) {
    // "T" marks every row and any other value clears them all. The grid is reopened without a
    // condition, so a filter in force is lifted and the rows shown are the rows changed.
    m_trabajo.execute(QStringLiteral("UPDATE Tramelo SET Selec = '") +
                      (modo == QLatin1String("T") ? Marca : QString()) + QLatin1Char('\''));
    CargarGrilla();
}

bool RevisionArticulos::IrAFila(int fila) {
    if (fila < 0 || fila >= CantidadRegistros()) return false;
    // Grid rows count from 0 and the recordset's positions from 1, so row 0 is position 1.
    m_filas->setAbsolutePosition(fila + 1);
    return true;
}

bool RevisionArticulos::EliminarFila(int fila) {
    if (!IrAFila(fila)) return false;
    m_filas->deleteCurrent();
    return true;
}

bool RevisionArticulos::CambiarCantidad(int fila, Currency cantidad) {
    if (!IrAFila(fila)) return false;
    // Cantidad is the alias the query gives to CantidadTotal. Precio and Importe are left alone
    // here; Cotizar works the amount out from the new quantity.
    m_filas->field(QStringLiteral("Cantidad")).setValue(cantidad.toVariant());
    m_filas->update();
    return true;
}

bool RevisionArticulos::AlternarMarca(int fila) {
    if (!IrAFila(fila)) return false;
    platform::db::Field &selec = m_filas->field(QStringLiteral("Selec"));
    // Anything but exactly "X", a Null included, becomes "X".
    selec.setValue(selec.value().toString() == Marca ? QString() : Marca);
    m_filas->update();
    return true;
}

QString RevisionArticulos::CantidadDeFila(int fila) {
    if (!IrAFila(fila)) return QString();
    return basFuncionesCompartidas::NullDefault(m_filas->value(QStringLiteral("Cantidad")), QString());
}

// Prices each marked row, writes Precio and Importe to the table and returns the sum of the
// amounts. It neither opens a transaction nor refreshes the grid; both are left to the callers.
Currency RevisionArticulos::Cotizar(std::int32_t idLista, const Avance &avance) {
    const bool ivaIncluido = ListaIvaIncluido(idLista);
    Recordset rs;
    rs.open(QStringLiteral(
                "SELECT CodProdPrincipal, IdProducto, CantidadTotal, ID FROM Tramelo WHERE Selec = 'X'"),
            m_trabajo);
    const long total = rs.recordCount();
    Currency suma;
    for (long posicion = 1; !rs.EOF_(); rs.moveNext(), ++posicion) {
        if (avance) avance(posicion, total);
        std::int32_t idProducto =
            consultas::enteroDe(rs.value(QStringLiteral("IdProducto")), QStringLiteral("-1"));
        Currency precio = PrecioEnLista(idProducto, idLista);
        // Cotizar works with prices that include VAT, so the rate is added only for a list whose
        // prices come without it.
        if (!ivaIncluido) {
            std::int32_t combinacion = 0;
            const QVariant alicuota = basVornCommon::AlicuotaIVAProducto(QString(), idProducto, combinacion);
            // A product without a rate adds nothing, as an empty rate converts to 0.
            const Currency tasa = alicuota.isValid() ? platform::CCur(alicuota) : Currency();
            // The price goes through its display format and back before it is multiplied, so the
            // amount is worked out from the same price that is stored.
            precio = platform::CCur(
                platform::Format(fnGenerales::ImporteConIVA(precio, tasa), basVornCommon::FormatoPrecio()));
        }
        // A quantity of 3 at 10.50 in a list with VAT included stores an amount of 31.50 and adds
        // it to the sum.
        const Currency importe =
            consultas::monedaDe(rs.value(QStringLiteral("CantidadTotal")), QStringLiteral("0")) * precio;
        m_trabajo.execute(QStringLiteral("UPDATE Tramelo SET Precio = ") + consultas::importeSql(precio) +
                          QStringLiteral(", Importe = ") + consultas::importeSql(importe) +
                          QStringLiteral(" WHERE ID=") +
                          consultas::numero(platform::CLng(rs.value(QStringLiteral("ID")))));
        suma += importe;
    }
    return suma;
}

Currency RevisionArticulos::CalcularPrecios(std::int32_t idLista, const Avance &avance) {
    Currency total;
    {
        // The inner block ends the transaction object before the grid is reopened. If Cotizar
        // throws, Confirmar is not reached and the grid is not reloaded.
        TablaTramelo::Transaccion transaccion(m_trabajo);
        total = Cotizar(idLista, avance);
        transaccion.Confirmar();
    }
    CargarGrilla();
    return total;
}

Currency RevisionArticulos::AceptarAnalisis(std::int32_t idLista, const Avance &avance) {
    TablaTramelo::Transaccion transaccion(m_trabajo);
    const Currency total = Cotizar(idLista, avance);
    // The IsNull test is needed because comparing a Null with 'X' is not true in SQL, so unmarked
    // rows holding Null would stay.
    m_trabajo.execute(QStringLiteral("DELETE FROM Tramelo WHERE Selec <> 'X' OR IsNull(Selec)"));
    // No WHERE is needed: after the delete only the marked rows are left. Running it inside the
    // same transaction ties the prices, the delete and the list together.
    m_trabajo.execute(QStringLiteral("UPDATE Tramelo SET IdLista = ") + consultas::numero(idLista));
    transaccion.Confirmar();
    return total;
}

Currency RevisionArticulos::PrecioEnLista(std::int32_t IdProducto, std::int32_t IdLista) {
    consultas::Consulta consulta(QStringLiteral("SELECT Precio, Moneda FROM Precios_Venta WHERE IdLista=") +
                                 consultas::numero(IdLista) + QStringLiteral(" AND IdProducto=") +
                                 consultas::numero(IdProducto));
    // A product that is not in the list is priced at zero, so its row stays in the review with an
    // amount of 0.
    if (consulta.vacia()) return Currency();
    return consultas::monedaDe(consulta.valor(QStringLiteral("Precio")), QStringLiteral("0"));
}

bool RevisionArticulos::ListaIvaIncluido(std::int32_t IdLista) {
    consultas::Consulta consulta(QStringLiteral("SELECT IvaIncluido FROM Listas_Precios WHERE IdLista=") +
                                 consultas::numero(IdLista));
    // An unknown list, or a Null flag, counts as prices without VAT, so Cotizar adds the rate.
    if (consulta.vacia()) return false;
    return basFuncionesCompartidas::NullDefault(consulta.valor(QStringLiteral("IvaIncluido")),
                                                QStringLiteral("N")) == QLatin1String("S");
}
