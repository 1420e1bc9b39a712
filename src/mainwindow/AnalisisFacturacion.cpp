/*
 * Works out how much of each product is still to be invoiced in a period and leaves the answer in
 * the work table Tramelo. AnalizarFacturacion folds Tramelo through the scratch table Tramelo2,
 * adds the sum columns, reads the period's lines with SumasDelPeriodo and lets CantidadAFacturar
 * decide what each row gets or whether it goes. AgregarRubros reads the sum columns that run
 * leaves, so it comes after it. Tramelo2 has a different layout in each of the two, so each drops
 * and creates it anew. Emptying and refilling Tramelo share one transaction in both.
 */
#include "mainwindow/AnalisisFacturacion.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/mMainTramvaleInterfaz.h"
#include "data/basMySQL.h"
#include "mainwindow/TablaTramelo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/HeldDialogs.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/RuntimeErrors.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"

#include <QStringList>
#include <algorithm>
#include <functional>
#include <set>

namespace AnalisisFacturacion {

namespace {

using platform::Currency;
using platform::db::Connection;
using platform::db::Recordset;

// Scratch layout for the regrouping. Its total is called Cantidad, so Reagrupar sums into that
// alias and CopiarReagrupadas renames it back to CantidadTotal. Id is a counter that Reagrupar
// leaves out, so the rows number themselves.
const QString CrearTramelo2Analisis = QStringLiteral(
    "CREATE TABLE Tramelo2 (ultimoscaracteres TEXT(10), Tipo INTEGER, Boca LONG, Numero LONG, Letra TEXT(1), "
    "idLista LONG, IVA_Tipo INT, IdProducto LONG, Comision CURRENCY, idVendedor LONG, Cantidad CURRENCY, "
    "Precio CURRENCY, Alic_Iva CURRENCY, NroInterno LONG, idCliente LONG, Descuento CURRENCY, "
    "CodProdPrincipal TEXT(120), DescuentoTotal CURRENCY, DescuentoTexto TEXT(20), DescuentoPorc CURRENCY, "
    "Id COUNTER, id2 LONG, Detalle TEXT(255), VentasA CURRENCY, VentasX CURRENCY, ComprasA CURRENCY, "
    "ComprasX CURRENCY)");

// Scratch layout for the rubro rebuild. Here the total is called CantidadTotal, as in Tramelo,
// because these rows go back with SELECT * and no alias can rename a column on the way.
const QString CrearTramelo2Rubros = QStringLiteral(
    "CREATE TABLE Tramelo2 (UltimosCaracteres TEXT(10), Tipo INTEGER, Boca LONG, Numero LONG, Letra TEXT(1), "
    "IdLista LONG, IVA_Tipo INT, IdProducto LONG, Comision CURRENCY, idVendedor LONG, CantidadTotal "
    "CURRENCY, "
    "Precio CURRENCY, Alic_Iva CURRENCY, NroInterno LONG, idCliente LONG, Descuento CURRENCY, "
    "CodProdPrincipal TEXT(120), DescuentoTotal CURRENCY, DescuentoPorc CURRENCY, Id COUNTER, id2 LONG, "
    "Detalle TEXT(255), VentasA CURRENCY, VentasX CURRENCY, ComprasA CURRENCY, ComprasX CURRENCY, "
    "IdRubro LONG, IdSubRubro LONG, Rubro TEXT(30), SubRubro TEXT(30))");

// Columns outside the GROUP BY have no single value for a merged row, so they get 0 or an empty
// text. Two rows of product 7 that agree in rate, detail, code, type and customer, with quantities
// 2 and 3, become one row of 5; a row of another customer stays apart.
const QString Reagrupar = QStringLiteral(
    "INSERT INTO Tramelo2 SELECT '' AS UltimosCaracteres, Tipo, 0 AS Boca, 0 AS Numero, '' AS Letra, "
    " 0 AS IdLista, 0 AS IVA_Tipo, IdProducto, 0 AS Comision, 0 AS IdVendedor, SUM(CantidadTotal) AS "
    "Cantidad, "
    " 0 AS Precio, Alic_IVA, 0 AS NroInterno, IdCliente, 0 AS Descuento, CodProdPrincipal, "
    " 0 AS DescuentoTotal, 0 AS DescuentoPorc, Detalle, 0 AS VentasA, 0 AS VentasX, 0 AS ComprasA, 0 AS "
    "ComprasX "
    " FROM Tramelo GROUP BY IdProducto, Alic_IVA, Detalle, CodProdPrincipal, Tipo, IdCliente");

// DescuentoTexto, id2 and the sum columns are not carried back. Id is left out too, so the row Ids
// that escribirSumas works with must be read after this copy.
const QString CopiarReagrupadas = QStringLiteral(
    "INSERT INTO Tramelo SELECT UltimosCaracteres, Tipo, Boca, Numero, Letra, "
    " IdLista, IVA_Tipo, IdProducto, Comision, IdVendedor, Cantidad AS CantidadTotal, "
    " Precio, Alic_IVA, NroInterno, IdCliente, Descuento, CodProdPrincipal, "
    " DescuentoTotal, DescuentoPorc, Detalle  FROM Tramelo2");

// One statement per column, so that a column already there fails alone and the others are still
// added.
const QStringList ColumnasSumas = {QStringLiteral("ALTER TABLE Tramelo ADD COLUMN VentasA CURRENCY"),
                                   QStringLiteral("ALTER TABLE Tramelo ADD COLUMN VentasX CURRENCY"),
                                   QStringLiteral("ALTER TABLE Tramelo ADD COLUMN ComprasA CURRENCY"),
                                   QStringLiteral("ALTER TABLE Tramelo ADD COLUMN ComprasX CURRENCY")};

const QStringList ColumnasRubros = {QStringLiteral("ALTER TABLE Tramelo ADD COLUMN IdRubro LONG"),
                                    QStringLiteral("ALTER TABLE Tramelo ADD COLUMN IdSubRubro LONG"),
                                    QStringLiteral("ALTER TABLE Tramelo ADD COLUMN Rubro TEXT(30)"),
                                    QStringLiteral("ALTER TABLE Tramelo ADD COLUMN SubRubro TEXT(30)")};

// Products per statement of the look-ups by product: a few long lists instead of one statement
// per row of Tramelo.
constexpr std::size_t ProductosPorSentencia = 500;
// Above this many products the sums read the whole period instead of each product's lines.
constexpr std::size_t ProductosPorLista = 100;

// Purchase and sale invoices, and the credit notes that lower them.
constexpr int FacturaCompra = 0, FacturaVenta = 1, CreditoVenta = 3, CreditoCompra = 6;

// Calls `leer` with each block of the products as an SQL list "1,2,3".
void porBloques(const std::vector<std::int32_t> &productos,
                const std::function<void(const QString &)> &leer) {
    // 1200 products give lists of 500, 500 and 200. With no products `leer` is not called at all,
    // which matters because sentenciaSumas takes an empty list as no filter.
    for (std::size_t inicio = 0; inicio < productos.size(); inicio += ProductosPorSentencia) {
        QStringList lista;
        const std::size_t fin = std::min(productos.size(), inicio + ProductosPorSentencia);
        for (std::size_t i = inicio; i < fin; ++i) lista << consultas::numero(productos[i]);
        leer(lista.join(QLatin1Char(',')));
    }
}

// With a list of products the lines are found by product; without one, by the period's vouchers.
QString sentenciaSumas(const QDateTime &desde, const QDateTime &hasta, const QString &productos) {
    QString sql = QStringLiteral(
        "SELECT fa.IdProducto, f.Tipo, f.Letra, Sum(fa.Cantidad) AS Total "
        "FROM Facturas f, Facturas_Articulos fa WHERE f.NroInterno=fa.NroInterno");
    if (!productos.isEmpty()) sql += QStringLiteral(" AND fa.IdProducto IN (") + productos + QLatin1Char(')');
    // In SQL a Null compared with 'S' is not true, so without the IsNull test vouchers with a Null
    // Anulada would drop out. The types listed here are the ones sumar sorts; a new type has to be
    // added in both places.
    sql += QStringLiteral(" AND (f.Anulada <> 'S' OR IsNull(f.Anulada)) AND f.Fecha BETWEEN ") +
           consultas::fechaSql(desde) + QStringLiteral(" AND ") + consultas::fechaSql(hasta) +
           QStringLiteral(" AND f.Tipo IN (0, 1, 3, 6) GROUP BY fa.IdProducto, f.Tipo, f.Letra");
    // The text is written once and converted to the database type of the session.
    return basMySQL::ConvertirSQL(sql, mMainTramvale::Sesion().TipoBase);
}

// One partial sum into its place. A voucher without letter is in neither letter group.
void sumar(Sumas &s, int tipo, const QString &letra, Currency total) {
    if (letra.isEmpty()) return;
    // A lower-case x counts as letter X too.
    const bool x = letra.compare(QLatin1String("X"), Qt::CaseInsensitive) == 0;
    // The query gives one total per product, type and letter, so letters such as A and B meet in
    // the same sum. Purchases of 10 (A) and 5 (B) less a purchase credit note of 3 (A) leave
    // ComprasA at 12.
    switch (tipo) {
        case FacturaCompra:
            (x ? s.ComprasX : s.ComprasA) += total;
            break;
        case CreditoCompra:
            // Purchase credit notes of letter X are passed over, since ComprasX is not lowered by
            // them.
            if (!x) s.ComprasA -= total;
            break;
        case FacturaVenta:
            (x ? s.VentasX : s.VentasA) += total;
            break;
        case CreditoVenta:
            (x ? s.VentasX : s.VentasA) -= total;
            break;
        default:
            break;
    }
}

QDateTime fechaDelPeriodo(const QString &texto) {
    // Checked first so that a text that is no date always gives the type mismatch error, which
    // CalcularCantidadAnalisis lets through to its caller.
    if (!platform::IsDate(texto)) platform::RuntimeErrors::raise(platform::RuntimeErrors::TypeMismatch);
    return platform::CDate(texto);
}

// The distinct products of the rows, in the order they come.
std::vector<std::int32_t> productosDe(Recordset &rs) {
    std::vector<std::int32_t> productos;
    // The set only answers whether an id was already seen; the vector keeps the order of the rows.
    std::set<std::int32_t> vistos;
    for (rs.moveFirst(); !rs.EOF_(); rs.moveNext()) {
        const std::int32_t id =
            consultas::enteroDe(rs.value(QStringLiteral("IdProducto")), QStringLiteral("0"));
        if (vistos.insert(id).second) productos.push_back(id);
    }
    // The callers walk the same recordset next without rewinding it, so it has to be back on its
    // first row.
    if (!productos.empty()) rs.moveFirst();
    return productos;
}

// The row is addressed by its own Id and not by its product, because several rows of Tramelo may
// share a product.
QString actualizacionSumas(const Resultado &r, const QVariant &id) {
    return QStringLiteral("UPDATE Tramelo SET ") + QStringLiteral(" CantidadTotal = ") +
           consultas::importeSql(r.Cantidad) + QStringLiteral(" ,VentasA = ") +
           consultas::importeSql(r.sumas.VentasA) + QStringLiteral(" ,VentasX = ") +
           consultas::importeSql(r.sumas.VentasX) + QStringLiteral(" ,ComprasA = ") +
           consultas::importeSql(r.sumas.ComprasA) + QStringLiteral(" ,ComprasX = ") +
           consultas::importeSql(r.sumas.ComprasX) + QStringLiteral(" WHERE ID = ") +
           consultas::numero(platform::CLng(id));
}

// Gives a text such as "Agrupando (3 de 40) " followed by the product code. Events are served on
// each call, that is, between two rows of escribirSumas and inside its transaction.
void mostrarAvance(long posicion, long total, const QVariant &codigo) {
    QString texto = QStringLiteral("Agrupando (") + QString::number(posicion) + QStringLiteral(" de ") +
                    QString::number(total) + QStringLiteral(") ") + codigo.toString();
    mMainTramvale::MostrarEnBarraEstado(1, texto);
    platform::serveEvents();
}

// Steps 1 to 4: Tramelo regrouped through Tramelo2. The copy and the emptying run in one
// transaction, so a failure leaves Tramelo as it came instead of empty.
void reagrupar(Connection &trabajo) {
    // The table may not exist yet, so a failing DROP is passed over; a failing CREATE on the next
    // line is not.
    TablaTramelo::EjecutarPasandoFallos(trabajo, {QStringLiteral("DROP TABLE Tramelo2")});
    trabajo.execute(CrearTramelo2Analisis);
    TablaTramelo::Transaccion transaccion(trabajo);
    trabajo.execute(Reagrupar);
    // The order matters: Tramelo may be emptied only once Tramelo2 holds the merged rows, and must
    // be empty before they return, or the old rows would stand beside them.
    trabajo.execute(QStringLiteral("DELETE FROM Tramelo"));
    trabajo.execute(CopiarReagrupadas);
    transaccion.Confirmar();
}

// Step 6: every row gets its product's sums and quantity, or leaves; all rows or none.
void escribirSumas(Connection &trabajo, const QDateTime &desde, const QDateTime &hasta) {
    Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM Tramelo"), trabajo);
    // The sums are read before the transaction opens, so a failure while reading them leaves
    // nothing to undo. productosDe also puts the recordset back on its first row for the loop
    // below.
    const std::map<std::int32_t, Sumas> sumas = SumasDelPeriodo(desde, hasta, productosDe(rs));
    const long total = rs.recordCount();
    TablaTramelo::Transaccion transaccion(trabajo);
    // Rows that share a product but differ in customer, rate, type, detail or code each get the
    // product's full figures; nothing is divided among them. The position counts deleted rows as
    // well, so it runs up to the total.
    for (long posicion = 1; !rs.EOF_(); rs.moveNext(), ++posicion) {
        const std::int32_t producto =
            consultas::enteroDe(rs.value(QStringLiteral("IdProducto")), QStringLiteral("0"));
        const auto hallado = sumas.find(producto);
        // A product without lines in the period has no entry and is judged with zero sums: 0 - 0
        // is 0, so its row is deleted.
        const Resultado r = CantidadAFacturar(hallado == sumas.end() ? Sumas{} : hallado->second);
        const QVariant id = rs.value(QStringLiteral("Id"));
        if (r.Borrar)
            trabajo.execute(QStringLiteral("DELETE FROM Tramelo WHERE ID = ") +
                            consultas::numero(platform::CLng(id)));
        else
            trabajo.execute(actualizacionSumas(r, id));
        mostrarAvance(posicion, total, rs.value(QStringLiteral("CodProdPrincipal")));
    }
    transaccion.Confirmar();
}

// A product's rubro or sub-rubro by its id, read once per rebuild.
struct Rubro {
    // Stays 0, with an empty name, when the table Rubros has no row for the id asked.
    std::int32_t id = 0;
    QString nombre;
};

// Rubros and sub-rubros are both rows of the table Rubros, so one map of ids already read serves
// the two.
Rubro buscarRubro(std::map<std::int32_t, Rubro> &leidos, std::int32_t id) {
    const auto hallado = leidos.find(id);
    if (hallado != leidos.end()) return hallado->second;
    Rubro rubro;
    consultas::Consulta consulta(QStringLiteral("SELECT IdRubro, Nombre FROM Rubros WHERE IdRubro = ") +
                                 consultas::numero(id));
    if (!consulta.vacia()) {
        rubro.id = consultas::enteroDe(consulta.valor(QStringLiteral("IdRubro")), QStringLiteral("0"));
        rubro.nombre = consulta.valor(QStringLiteral("Nombre")).toString();
    }
    // An id that was not found is kept as well, so it is not queried again for the next product.
    leidos.emplace(id, rubro);
    return rubro;
}

// What the rebuild reads of a product: its rubro, sub-rubro and current name.
struct DatosProducto {
    std::int32_t rubro = 0;
    std::int32_t subRubro = 0;
    QString nombre;
};

// A product without a row in Productos is missing from the map, and AgregarRubros then writes it
// with rubro 0 and an empty name.
std::map<std::int32_t, DatosProducto> datosProductos(const std::vector<std::int32_t> &productos) {
    std::map<std::int32_t, DatosProducto> datos;
    // This is where the blocks count: the list may hold every product of Tramelo, while
    // SumasDelPeriodo uses blocks only for short lists.
    porBloques(productos, [&datos](const QString &lista) {
        consultas::Consulta consulta(
            QStringLiteral(
                "SELECT IdProducto, Rubro, SubRubro, Nombre FROM Productos WHERE IdProducto IN (") +
            lista + QLatin1Char(')'));
        for (auto &rs = consulta.rs(); !rs.EOF_(); rs.moveNext()) {
            DatosProducto &d =
                datos[consultas::enteroDe(rs.value(QStringLiteral("IdProducto")), QStringLiteral("0"))];
            d.rubro = static_cast<std::int32_t>(platform::Val(
                basFuncionesCompartidas::NullDefault(rs.value(QStringLiteral("Rubro")), QString())));
            d.subRubro = static_cast<std::int32_t>(platform::Val(
                basFuncionesCompartidas::NullDefault(rs.value(QStringLiteral("SubRubro")), QString())));
            d.nombre = basFuncionesCompartidas::NullDefault(rs.value(QStringLiteral("Nombre")), QString());
        }
    });
    return datos;
}

QString insercionRubros(Recordset &rs, const DatosProducto &producto, const Rubro &rubro,
                        const Rubro &subRubro) {
    using platform::db::SqlQuote::text;
    // The values are put together in the order of the column list in the INSERT below, the loop
    // over the five amounts included. A change in one needs the same change in the other. Detalle
    // receives the product's name from Productos, not the detail the row had in Tramelo.
    QString valores =
        consultas::numero(consultas::enteroDe(rs.value(QStringLiteral("IdProducto")), QStringLiteral("0"))) +
        QLatin1Char(',') + text(rs.value(QStringLiteral("CodProdPrincipal")).toString()) + QLatin1Char(',') +
        text(producto.nombre);
    for (const char *columna : {"CantidadTotal", "VentasA", "VentasX", "ComprasA", "ComprasX"})
        valores += QLatin1Char(',') + consultas::importeSql(consultas::monedaDe(
                                          rs.value(QLatin1String(columna)), QStringLiteral("0")));
    valores += QLatin1Char(',') + consultas::numero(rubro.id) + QLatin1Char(',') +
               consultas::numero(subRubro.id) + QLatin1Char(',') + text(rubro.nombre) + QLatin1Char(',') +
               text(subRubro.nombre);
    // Columns not named here, Precio and idCliente among them, stay Null in Tramelo2 and go back
    // to Tramelo that way.
    return QStringLiteral(
               "INSERT INTO Tramelo2 (IdProducto, CodProdPrincipal, Detalle, CantidadTotal, VentasA, "
               "VentasX, "
               "ComprasA, ComprasX, IdRubro, IdSubRubro, Rubro, SubRubro) ") +
           QStringLiteral(" VALUES (") + valores + QLatin1Char(')');
}

}  // namespace

// Works on the sums alone and reads no table, so the single-product query and the full analysis
// share one rule.
Resultado CantidadAFacturar(const Sumas &sumas) {
    Resultado r{sumas, false, Currency()};
    const Currency x = sumas.ComprasA - sumas.VentasA;
    // Zero is tested first, because it means deletion whatever VentasX holds. With ComprasA 10 and
    // VentasA 4, x is 6: a VentasX of 8 gives 6 and a VentasX of 5 gives 5. With ComprasA 3 and
    // VentasA 4, x is -1 and the quantity is -1.
    if (x.isZero())
        r.Borrar = true;
    else if (x < Currency() || x < sumas.VentasX)
        r.Cantidad = x;
    else
        r.Cantidad = sumas.VentasX;
    return r;
}

std::map<std::int32_t, Sumas> SumasDelPeriodo(const QDateTime &desde, const QDateTime &hasta,
                                              const std::vector<std::int32_t> &productos) {
    std::map<std::int32_t, Sumas> sumas;
    // Needed for the reading without a list, which brings products nobody asked for.
    const std::set<std::int32_t> buscados(productos.begin(), productos.end());
    const auto leer = [&](const QString &lista) {
        consultas::Consulta consulta(sentenciaSumas(desde, hasta, lista));
        for (auto &rs = consulta.rs(); !rs.EOF_(); rs.moveNext()) {
            const std::int32_t producto =
                consultas::enteroDe(rs.value(QStringLiteral("IdProducto")), QStringLiteral("0"));
            if (!buscados.contains(producto)) continue;
            // The entry is created even if sumar passes the row over for lack of a letter; its
            // zeros then give the same result as no entry. The default type -1 matches no case in
            // sumar, so such a row adds nothing.
            sumar(sumas[producto],
                  consultas::enteroDe(rs.value(QStringLiteral("Tipo")), QStringLiteral("-1")),
                  rs.value(QStringLiteral("Letra")).toString(),
                  consultas::monedaDe(rs.value(QStringLiteral("Total")), QStringLiteral("0")));
        }
    };
    // A few products are read through their own lines; many, through the period's vouchers,
    // which costs the same however long the products' history is.
    if (productos.size() > ProductosPorLista)
        leer(QString());
    else
        porBloques(productos, leer);
    return sumas;
}

Resultado CalcularCantidadAnalisis(const QString &fechaDesde, const QString &fechaHasta,
                                   std::int32_t IdProducto) {
    // Takes the same path as the analysis, so for the same period the figure matches the one
    // escribirSumas writes. Both texts must be dates, and a product without lines comes back with
    // Borrar set and a quantity of 0.
    const auto sumas =
        SumasDelPeriodo(fechaDelPeriodo(fechaDesde), fechaDelPeriodo(fechaHasta), {IdProducto});
    const auto hallado = sumas.find(IdProducto);
    return CantidadAFacturar(hallado == sumas.end() ? Sumas{} : hallado->second);
}

bool AnalizarFacturacion(Connection &trabajo, const QString &fechaDesde, const QString &fechaHasta) {
    // Both dates are checked before any table is touched, so a wrong period leaves Tramelo and
    // Tramelo2 as they were.
    if (!platform::IsDate(fechaDesde) || !platform::IsDate(fechaHasta)) {
        mMainTramvale::MsgBoxTraducido(QStringLiteral("El período del análisis de facturación no es válido"),
                                       platform::MsgStyle::Exclamation);
        return false;
    }
    try {
        // The failure is told out here, after reagrupar has returned and its transaction has
        // ended.
        reagrupar(trabajo);
    } catch (const platform::VbError &e) {
        TablaTramelo::InformarFallo(QStringLiteral("No se pudieron agrupar los artículos a analizar"), e);
        return false;
    }
    // The regrouped rows are already committed at this point. An ALTER that fails because the
    // column exists is harmless; if a column is really missing, the UPDATE in escribirSumas fails
    // and is told below.
    TablaTramelo::EjecutarPasandoFallos(trabajo, ColumnasSumas);
    try {
        escribirSumas(trabajo, platform::CDate(fechaDesde), platform::CDate(fechaHasta));
    } catch (const platform::VbError &e) {
        TablaTramelo::InformarFallo(QStringLiteral("No se pudieron calcular las cantidades del análisis"), e);
        return false;
    }
    return true;
}

bool AgregarRubros(Connection &trabajo) {
    // Removes the layout the analysis left and creates the one with rubros. Failures are passed
    // over here, so a table that could not be created shows up only at the first INSERT, inside
    // the try.
    TablaTramelo::EjecutarPasandoFallos(
        trabajo,
        {QStringLiteral("DELETE FROM Tramelo2"), QStringLiteral("DROP TABLE Tramelo2"), CrearTramelo2Rubros});
    // Tramelo needs these columns before the final copy, because SELECT * brings them along from
    // Tramelo2.
    TablaTramelo::EjecutarPasandoFallos(trabajo, ColumnasRubros);
    try {
        Recordset rs;
        // escribirSumas gave all rows of a product the same figures, so this grouping folds them
        // together: a product with one code and three customers comes out as one row. Rows with
        // different codes stay apart.
        rs.open(QStringLiteral(
                    "SELECT IdProducto, CodProdPrincipal, CantidadTotal, VentasA, VentasX, ComprasA, "
                    "ComprasX FROM Tramelo GROUP BY IdProducto, CodProdPrincipal, CantidadTotal, VentasA, "
                    "VentasX, ComprasA, ComprasX"),
                trabajo);
        // All product data is read before the transaction opens; the rubros are looked up inside
        // the loop, as each product needs them.
        const std::map<std::int32_t, DatosProducto> productos = datosProductos(productosDe(rs));
        std::map<std::int32_t, Rubro> rubros;
        // A product whose row cannot be written stops the rebuild before Tramelo is emptied.
        TablaTramelo::Transaccion transaccion(trabajo);
        for (; !rs.EOF_(); rs.moveNext()) {
            const auto hallado = productos.find(
                consultas::enteroDe(rs.value(QStringLiteral("IdProducto")), QStringLiteral("0")));
            const DatosProducto producto = hallado == productos.end() ? DatosProducto{} : hallado->second;
            trabajo.execute(insercionRubros(rs, producto, buscarRubro(rubros, producto.rubro),
                                            buscarRubro(rubros, producto.subRubro)));
        }
        // Tramelo2 is complete by now. The emptying and the copy stand in the same transaction as
        // the inserts, so a failure in either brings the old rows back.
        trabajo.execute(QStringLiteral("DELETE FROM Tramelo"));
        trabajo.execute(QStringLiteral("INSERT INTO Tramelo SELECT * FROM Tramelo2"));
        transaccion.Confirmar();
    } catch (const platform::VbError &e) {
        TablaTramelo::InformarFallo(QStringLiteral("No se pudieron agregar los rubros de los artículos"), e);
        return false;
    }
    // Runs after the commit and with failures passed over, so the rebuild counts as done whatever
    // this statement gives.
    TablaTramelo::EjecutarPasandoFallos(trabajo, {QStringLiteral("UPDATE Tramelo SET Importe=Precio")});
    return true;
}

}  // namespace AnalisisFacturacion
