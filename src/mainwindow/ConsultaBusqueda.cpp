/*
 * Builds the SELECT behind each voucher search list, along with the title of a list and the
 * condition for a text searched in one column. Armar drives it: tablaDe names the main table, the
 * order and condition texts are adapted to it, Piezas turns the filters into SQL fragments once,
 * and one of the s functions or compras joins them. The builders share the aliases pr for the main
 * table, cl for customers, ec for states and cv for field values, and fragments and conditions
 * count on them. LeerExcluidos reads the vouchers in process from the temporary database, which
 * the MySQL form needs as a ready list.
 */
#include "mainwindow/ConsultaBusqueda.h"

#include "common/ConsultasComunes.h"
#include "data/basDAO.h"
#include "data/basFuncionesCompartidasValores.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/Conversions.h"

namespace ConsultaBusqueda {

namespace {

using consultas::numero;
using platform::db::SqlQuote::text;

const QString Facturas = QStringLiteral("Facturas");
const QString Presupuestos = QStringLiteral("Presupuestos");
// Shared by the lists that show only a number. Armar also puts it into the order text of purchase
// orders, and s12 swaps the column name inside a copy, so the text "pr.Numero" has to stay
// findable in it.
const QString PiezaNumero = QStringLiteral("(FORMAT(pr.Numero, '00000000'))");

bool enBlanco(const QString &texto) {
    return texto.trimmed().isEmpty();
}

// BETWEEN includes both ends. The texts become dates first and are written back by fechaSql, so
// the form in which the user typed them does not reach the statement.
QString entre(const QString &columna, const QString &desde, const QString &hasta) {
    return QStringLiteral(" AND ") + columna + QStringLiteral(" BETWEEN ") +
           consultas::fechaSql(platform::CDate(desde)) + QStringLiteral(" AND ") +
           consultas::fechaSql(platform::CDate(hasta)) + QStringLiteral(" ");
}

// The pieces every statement is made of, from the window's filters.
struct Piezas {
    // A fragment that does not apply is empty or a blank, and the others bring their own AND,
    // comma or ORDER BY, so builders can join them without tests. Exceptions are columnaEstado,
    // which ends in a comma and must stand before another column, and empresa and sucursal, which
    // are bare numbers.
    QString letra, categoria, subcategoria, vencimiento, comprobante, campoValor, desdeComodin,
        condicionComodin, campoIdCampo2, periodo, aprobacion, columnaEstado, desdeEstado, estado, stockSegun,
        excluidos, extra, orden, empresa, sucursal;

    // Takes the order and condition as Armar has already adapted them, since they are copied into
    // the fragments here and later changes would have no effect.
    Piezas(const Filtros &f, const QString &tabla, const QString &ordenTexto, const QString &condicion) {
        // The user's texts reach SQL quoted; a typed % or _ keeps its meaning in LIKE.
        if (!enBlanco(f.letra))
            letra = QStringLiteral(" AND pr.Letra = ") + text(f.letra.toUpper()) + QStringLiteral(" ");
        // A subcategory counts only together with a category; alone it is ignored.
        const bool conCategoria = f.idCategoria > 0;
        categoria = conCategoria ? QStringLiteral(" AND pr.idCategoria = ") + numero(f.idCategoria)
                                 : QStringLiteral(" ");
        subcategoria =
            conCategoria && f.idSubCategoria > 0
                ? QStringLiteral(" AND pr.idSubCategoria = ") + numero(f.idSubCategoria) + QStringLiteral(" ")
                : QStringLiteral(" ");
        // Types 8 and 9 are read from CobrosPagos through s12, whose statement has neither a due
        // date column nor a join with the states.
        const bool cobros = f.tipo == 8 || f.tipo == 9;
        vencimiento = cobros ? QStringLiteral(" ") : QStringLiteral(" ,pr.Vencimiento1 AS Vencimiento ");
        // Access joins texts with &, which is a bitwise operator in MySQL, hence the nested CONCAT
        // for the same "letter branch-number" text.
        comprobante =
            f.mysql ? QStringLiteral(
                          "(CONCAT(CONCAT(CONCAT(CONCAT(pr.Letra, ' '),FORMAT(pr.Boca, '0000')), "
                          "'-'), FORMAT(pr.Numero, '00000000')))")
                    : QStringLiteral(
                          "(pr.Letra & ' ' & FORMAT(pr.Boca, '0000') & '-' & FORMAT(pr.Numero, '00000000'))");
        const bool conValor = !enBlanco(f.valorCampo);
        // Either a chosen field or a typed value brings in the table cv. As this is an inner join,
        // vouchers without a stored value for the field drop out of the list, even when no value
        // was typed.
        if (f.idComodin >= 1 || conValor) {
            campoValor = QStringLiteral(" ,cv.Valor ");
            desdeComodin = QStringLiteral(", ComodinesValores cv ");
            const QString campo = QStringLiteral(" AND cv.IdComodin = ") + numero(f.idComodin) +
                                  QStringLiteral(" AND pr.NroInterno = cv.IdCampo ");
            // The typed value is searched anywhere within the stored one: "abc" becomes LIKE
            // '%abc%'. With only a field chosen, the join conditions stand alone.
            condicionComodin = conValor ? QStringLiteral(" AND cv.Valor LIKE ") +
                                              text(QStringLiteral("%") + f.valorCampo + '%') + campo
                                        : campo;
            // The value must be the one of a voucher of this list's table, which numbers its
            // vouchers apart from the other: also when only the field is chosen.
            campoIdCampo2 = QStringLiteral(" AND pr.NroInterno = cv.IdCampo AND cv.IdCampo2=") +
                            numero(tabla == Facturas ? 1 : 0) + QStringLiteral(" ");
        }
        if (f.periodo) periodo = entre(QStringLiteral("pr.Fecha"), f.fechaDesde, f.fechaHasta);
        // Appended to the same fragment, so a voucher must meet both ranges when both filters are
        // on.
        if (f.vencimiento)
            periodo += entre(QStringLiteral("pr.Vencimiento1"), f.vencimientoDesde, f.vencimientoHasta);
        // A filled Siguiente is what marks a voucher as approved. Any other choice of the filter
        // leaves the fragment empty and lists both kinds.
        if (f.filtroDeAprobados) {
            if (f.aprobacion == Aprobacion::Aprobados)
                aprobacion = QStringLiteral(" AND NOT IsNull(pr.Siguiente) AND pr.Siguiente <> '' ");
            else if (f.aprobacion == Aprobacion::Pendientes)
                aprobacion = QStringLiteral(" AND ( IsNull(pr.Siguiente) OR pr.Siguiente = '' ) ");
        }
        if (!cobros) {
            columnaEstado = QStringLiteral(" ec.Nombre as Estado, ");
            desdeEstado = QStringLiteral(", EstadoDeComprobantes ec ");
            // State 0 asks for any state, yet the join condition has to remain: without it each
            // voucher would be repeated once for every row of the state table.
            estado = f.idEstado != 0
                         ? QStringLiteral(" AND ( (pr.IdEstado = ec.IdEstado AND pr.IdEstado = ") +
                               numero(f.idEstado) + QStringLiteral(") ) ")
                         : QStringLiteral(" AND (pr.IdEstado = ec.IdEstado) ");
        }
        // The test is reversed: "S" in elemento2 selects the vouchers that do not affect stock.
        // Only s1 uses this fragment.
        stockSegun = f.elemento2 == QLatin1String("S") ? QStringLiteral(" AND pr.AfectaStock = 'N' ")
                                                       : QStringLiteral(" AND pr.AfectaStock = 'S' ");
        const QString tablaExcluidos = TablaExcluidos(f.modo);
        if (!tablaExcluidos.isEmpty()) {
            // Under MySQL the numbers are written into the statement from f.excluidos, which must
            // be filled beforehand. The leading -1 keeps the list valid when there are none: 5 and
            // 9 give (-1, 5, 9), an empty list gives (-1).
            if (f.mysql) {
                excluidos = QStringLiteral(" AND pr.NroInterno NOT IN (-1");
                for (std::int32_t nro : f.excluidos) excluidos += QStringLiteral(", ") + numero(nro);
                excluidos += QStringLiteral(") ");
            } else {
                // Access can read a table of another database file through the IN clause with its
                // path, so the subquery goes straight to the temporary database and f.excluidos is
                // not used.
                excluidos = QStringLiteral(" AND pr.NroInterno NOT IN (SELECT NroInterno FROM ") +
                            tablaExcluidos + QStringLiteral(" IN ") + text(f.rutaBaseTemporal) +
                            QStringLiteral(") ");
            }
        }
        // The condition comes without a leading AND, as CondicionBuscada returns it.
        if (!condicion.isEmpty()) extra = QStringLiteral(" AND ") + condicion;
        if (!enBlanco(ordenTexto)) orden = QStringLiteral(" ORDER BY ") + ordenTexto;
        empresa = numero(f.empresa);
        sucursal = numero(f.sucursal);
    }

    // Begins with AND and so must follow a first condition. Builders whose WHERE opens with the
    // company, s9 and s12, write the two comparisons themselves.
    QString empresaYSucursal() const {
        return QStringLiteral(" AND pr.Empresa = ") + empresa + QStringLiteral(" AND pr.Sucursal = ") +
               sucursal;
    }
};

// Delivery notes to invoice: pending, not annulled (a Null mark is not one), not in process.
QString s1(const Piezas &p, int tipo) {
    return QStringLiteral("SELECT   pr.NroInterno, ") + p.comprobante + QStringLiteral(" AS Comprobante, ") +
           p.columnaEstado +
           QStringLiteral(" pr.Fecha,  cl.Nombre AS Cliente, pr.Obs, pr.oCompra as Orden_de_compra ") +
           p.campoValor + p.vencimiento + QStringLiteral(" FROM Facturas pr, Clientes cl ") + p.desdeEstado +
           p.desdeComodin + QStringLiteral(" WHERE pr.IdCliente = cl.IdCliente") + p.empresaYSucursal() +
           QStringLiteral(" AND pr.Tipo = ") + numero(tipo) + p.excluidos + p.stockSegun + p.periodo +
           p.condicionComodin + p.campoIdCampo2 +
           QStringLiteral(" AND (IsNull(Siguiente) OR Siguiente = '') ") + p.estado + p.letra +
           QStringLiteral(" AND (IsNull(pr.Anulada) OR pr.Anulada <> 'S') ") + p.extra + p.orden;
}

// Orders and purchase orders still pending.
QString s2(const Piezas &p, int tipo, const QString &orden) {
    // Type 13 ignores the prepared order and builds its own from the raw text. Pedido is only an
    // alias of the result, so "pr.Pedido DESC" has to become "pr.numero desc"; lower-casing first
    // makes the replacement work for any spelling.
    QString ordenFinal = p.orden;
    if (tipo == 13)
        ordenFinal = enBlanco(orden) ? QString()
                                     : QStringLiteral(" ORDER BY ") +
                                           orden.toLower().replace(QStringLiteral("pr.pedido"),
                                                                   QStringLiteral("pr.numero"));
    // The join with Monedas leaves out vouchers whose currency code has no row there. The alias of
    // the number differs by type, and ColumnaDeTitulo knows both names.
    return QStringLiteral("SELECT   pr.NroInterno, ") + PiezaNumero +
           (tipo == 13 ? QStringLiteral(" AS Pedido, ") : QStringLiteral(" AS Orden_Compra, ")) +
           p.columnaEstado +
           QStringLiteral(" pr.Fecha, cl.Nombre AS Cliente, mon.Descripcion AS Moneda, pr.Obs ") +
           p.campoValor + p.vencimiento + QStringLiteral(" FROM Presupuestos pr, Clientes cl, Monedas mon") +
           p.desdeEstado + p.desdeComodin + QStringLiteral(" WHERE pr.IdCliente = cl.IdCliente") +
           p.empresaYSucursal() + QStringLiteral(" AND pr.Tipo = ") + numero(tipo) +
           QStringLiteral(" AND (IsNull(pr.Siguiente) OR pr.Siguiente='' ) ") +
           QStringLiteral(" AND pr.Moneda = mon.Codigo ") + p.condicionComodin + p.campoIdCampo2 + p.periodo +
           p.aprobacion + p.letra + p.estado + p.extra + ordenFinal;
}

// Pending vouchers of type 11, less those in process of invoicing. Unlike s1 it also shows the
// currency, and it does not look at stock or at the annulled mark.
QString s3(const Piezas &p) {
    return QStringLiteral("SELECT   pr.NroInterno, ") + PiezaNumero + QStringLiteral(" AS Pedido, ") +
           p.columnaEstado +
           QStringLiteral(
               "  pr.Fecha, cl.Nombre AS Cliente,  mon.Descripcion AS Moneda, pr.Obs, pr.oCompra as "
               "Orden_de_compra ") +
           p.campoValor + p.vencimiento + QStringLiteral(" FROM Facturas pr, Clientes cl, Monedas mon ") +
           p.desdeEstado + p.desdeComodin + QStringLiteral(" WHERE pr.IdCliente = cl.IdCliente") +
           p.empresaYSucursal() + QStringLiteral(" AND pr.Tipo = 11") +
           QStringLiteral(" AND (IsNull(pr.Siguiente) OR pr.Siguiente='' ) ") +
           QStringLiteral(" AND pr.Moneda = mon.Codigo ") + p.condicionComodin + p.campoIdCampo2 +
           p.excluidos + p.periodo + p.estado + p.letra +
           QStringLiteral(" AND ( IsNull(pr.Siguiente) OR pr.Siguiente = '' ) ") + p.extra + p.orden;
}

QString s4(const Piezas &p) {
    QString periodo = p.periodo;
    // Repair orders keep their due date in FechaEntrega. The change is made on a copy, and a range
    // on pr.Fecha within the same fragment is left as it is.
    periodo.replace(QStringLiteral("pr.Vencimiento1"), QStringLiteral("pr.FechaEntrega"));
    // ServicioTecnicoEstados is given the alias ec, the one EstadoDeComprobantes has elsewhere, so
    // the state column and condition fit unchanged. For that reason desdeEstado must not be added
    // here. Filters by letter, category, subcategory and additional field have no part in this
    // list.
    return QStringLiteral("SELECT   pr.IdServicioTecnico AS NroInterno, NReparacion AS Comprobante, ") +
           p.columnaEstado +
           QStringLiteral(
               "   pr.Fecha, pr.FechaEntrega AS Vencimiento, cl.Nombre AS Cliente, pr.Observaciones AS "
               "Obs ") +
           QStringLiteral(" FROM ServicioTecnico pr, Clientes cl, ServicioTecnicoEstados ec ") +
           QStringLiteral(" WHERE pr.IdCliente = cl.IdCliente") + p.empresaYSucursal() + p.estado + periodo +
           p.extra + p.orden;
}

// Sales invoices and notes, types 1 to 3. This is the one list that joins Vendedores, so a
// condition on ve.Nombre is valid here only, and a voucher whose seller has no row is not shown.
QString s5(const Piezas &p, int tipo) {
    return QStringLiteral("SELECT  pr.NroInterno, ") + p.comprobante + QStringLiteral(" AS Comprobante, ") +
           p.columnaEstado +
           QStringLiteral("   pr.Fecha,  cl.Nombre AS Cliente, pr.Obs, ve.Nombre as Vendedor, pr.oCompra ") +
           p.campoValor + p.vencimiento + QStringLiteral(" FROM Facturas pr, Clientes cl, Vendedores ve ") +
           p.desdeEstado + p.desdeComodin + QStringLiteral(" WHERE pr.IdCliente = cl.IdCliente") +
           p.empresaYSucursal() + QStringLiteral(" AND pr.Tipo = ") + numero(tipo) + p.condicionComodin +
           p.campoIdCampo2 + p.estado + QStringLiteral(" AND ve.IdVendedor = pr.IdVendedor") + p.periodo +
           p.categoria + p.subcategoria + p.letra + p.extra + p.orden;
}

// Every voucher of type 11, whether processed or not; the lists restricted to pending ones are s1
// and s3.
QString s6(const Piezas &p) {
    return QStringLiteral("SELECT   pr.NroInterno, ") + PiezaNumero + QStringLiteral(" AS Comprobante, ") +
           p.columnaEstado + QStringLiteral(" pr.Fecha, cl.Nombre AS Cliente, pr.Obs, pr.oCompra ") +
           p.campoValor + p.vencimiento + QStringLiteral(" FROM Facturas pr, Clientes cl ") + p.desdeEstado +
           p.desdeComodin + QStringLiteral(" WHERE pr.IdCliente = cl.IdCliente") + p.empresaYSucursal() +
           QStringLiteral(" AND pr.Tipo = 11") + p.condicionComodin + p.campoIdCampo2 + p.estado + p.letra +
           p.periodo + p.extra + p.orden;
}

// Purchase invoices and notes (S7) and purchase delivery notes (S8): the same columns.
QString compras(const Piezas &p, int tipo) {
    const QString inicio =
        (tipo == 16 ? QStringLiteral("SELECT pr.NroInterno, ") : QStringLiteral("SELECT  pr.NroInterno, ")) +
        p.comprobante + QStringLiteral(" AS Comprobante, ") + p.columnaEstado +
        (tipo == 16
             ? QStringLiteral(" pr.Fecha,  cl.Nombre AS Proveedor, pr.Obs, pr.oCompra as Orden_de_compra ")
             : QStringLiteral("  pr.Fecha, cl.Nombre AS Proveedor, pr.Obs, pr.oCompra as Orden_de_compra ")) +
        p.campoValor + p.vencimiento + QStringLiteral(" FROM Facturas pr, Clientes cl ") + p.desdeEstado +
        p.desdeComodin + QStringLiteral(" WHERE pr.IdCliente = cl.IdCliente") + p.empresaYSucursal() +
        QStringLiteral(" AND pr.Tipo = ") + numero(tipo) + p.condicionComodin + p.campoIdCampo2 + p.estado;
    // Type 16 takes no category or subcategory filter; types 0, 6 and 7 do.
    if (tipo == 16) return inicio + p.periodo + p.letra + p.extra + p.orden;
    return inicio + p.letra + p.periodo + p.categoria + p.subcategoria + p.extra + p.orden;
}

// Stock entries and exits are listed without a customer. Clientes is not joined, so a condition or
// order that names cl cannot be used with this statement.
QString s9(const Piezas &p, int tipo) {
    return QStringLiteral("SELECT pr.NroInterno,  ") + p.comprobante + QStringLiteral(" AS Comprobante, ") +
           p.columnaEstado + QStringLiteral(" pr.Fecha ") + p.campoValor + p.vencimiento +
           QStringLiteral(", pr.Obs ") + QStringLiteral(" FROM Facturas pr ") + p.desdeEstado +
           p.desdeComodin + QStringLiteral(" WHERE pr.Empresa = ") + p.empresa +
           QStringLiteral(" AND pr.Sucursal = ") + p.sucursal + QStringLiteral(" AND pr.Tipo = ") +
           numero(tipo) + p.condicionComodin + p.campoIdCampo2 + p.periodo + p.letra + p.estado + p.extra +
           p.orden;
}

// Quotations for invoicing: only pending ones, of the branch the main window takes its origin from
// (a quotation of another branch would be picked only to be "not found" there).
QString s10(const Piezas &p, int tipo) {
    return QStringLiteral(" SELECT pr.NroInterno, ") + PiezaNumero + QStringLiteral(" AS Presupuesto, ") +
           p.columnaEstado + QStringLiteral(" pr.Fecha, cl.Nombre, mon.Descripcion AS Moneda ") +
           p.campoValor + p.vencimiento + QStringLiteral(", Pr.Obs ") +
           QStringLiteral(" FROM Presupuestos pr, Clientes cl, Monedas mon") + p.desdeEstado +
           p.desdeComodin + QStringLiteral(" WHERE pr.IdCliente = cl.IdCliente") + QStringLiteral(" ") +
           p.extra + QStringLiteral(" AND (IsNull(pr.Siguiente) OR pr.Siguiente='') ") +
           QStringLiteral(" AND pr.Moneda = mon.Codigo ") + p.condicionComodin + p.campoIdCampo2 + p.periodo +
           p.letra + p.estado + QStringLiteral(" AND pr.Tipo = ") + numero(tipo) + p.empresaYSucursal() +
           QStringLiteral(" ") + p.orden;
}

// The general list of the Presupuestos types. Pending and processed vouchers both appear unless
// the approval filter narrows them.
QString s11(const Piezas &p, int tipo) {
    return QStringLiteral(" SELECT pr.NroInterno, ") + PiezaNumero + QStringLiteral(" AS Presupuesto, ") +
           p.columnaEstado + QStringLiteral(" pr.Fecha, cl.Nombre, mon.Descripcion AS Moneda ") +
           p.campoValor + p.vencimiento + QStringLiteral(",pr.Obs ") +
           QStringLiteral(" FROM Presupuestos pr, Clientes cl, Monedas mon") + p.desdeComodin +
           p.desdeEstado + QStringLiteral(" WHERE pr.IdCliente = cl.IdCliente") +
           QStringLiteral(" AND pr.Moneda = mon.Codigo ") + QStringLiteral(" ") + p.extra + p.periodo +
           p.aprobacion + p.estado + p.condicionComodin + p.campoIdCampo2 + p.letra +
           QStringLiteral(" AND pr.Tipo = ") + numero(tipo) + p.empresaYSucursal() + p.orden;
}

QString s12(const Piezas &p, int tipo) {
    // The receipt number has the same format as the others but sits in the column Recibo, so the
    // name is exchanged in a copy of the shared piece.
    QString recibo = PiezaNumero;
    recibo.replace(QStringLiteral("pr.Numero"), QStringLiteral("pr.Recibo"));
    // IdCobroPago is returned under the name NroInterno, which gives this list the same key column
    // as the others. Fragments for state and additional field are left out, as their tables are
    // not in the FROM.
    return QStringLiteral("SELECT pr.IdCobroPago AS NroInterno, ") + recibo + QStringLiteral(" AS Recibo, ") +
           QStringLiteral(" pr.Fecha, cl.Nombre ") + p.vencimiento +
           QStringLiteral(" FROM CobrosPagos pr, Clientes cl ") + QStringLiteral(" WHERE pr.Empresa = ") +
           p.empresa + QStringLiteral(" AND pr.Sucursal = ") + p.sucursal +
           QStringLiteral(" AND pr.IdCliente = cl.IdCliente ") + QStringLiteral(" AND pr.Tipo = ") +
           numero(tipo) + p.periodo + p.letra + p.extra + p.orden;
}

// The table of a list: by search kind first, then by type; empty for a type without a list.
QString tablaDe(const Filtros &f) {
    const QString &m = f.modo;
    if (m == QLatin1String("FacturarRemito") || m == QLatin1String("FacturarRemitoCompra") ||
        m == QLatin1String("RemitosPendientes"))
        return Facturas;
    if (m == QLatin1String("RemitirPedido") || m == QLatin1String("RemitirOrdenCompra") ||
        m == QLatin1String("FacturarOrdenCompra"))
        return Presupuestos;
    switch (f.tipo) {
        case 17:
            return QStringLiteral("ServicioTecnico");
        case 8:
        case 9:
            return QStringLiteral("CobrosPagos");
        case 10:
        case 13:
        case 14:
        case 15:
            return Presupuestos;
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 11:
        case 16:
            return Facturas;
        // Type 12 and numbers outside the list end here, and Armar then gives no result.
        default:
            return QString();
    }
}

}  // namespace

// The two sales kinds share one table, and an empty name means that the list leaves nothing out.
// Only s1 and s3 add the resulting fragment, and they are the builders Armar uses for these three
// kinds.
QString TablaExcluidos(const QString &modo) {
    if (modo == QLatin1String("FacturarRemito") || modo == QLatin1String("RemitosPendientes"))
        return QStringLiteral("RemitosVentaEnProcesoDeFacturacion");
    if (modo == QLatin1String("FacturarRemitoCompra"))
        return QStringLiteral("RemitosCompraEnProcesoDeFacturacion");
    return QString();
}

std::vector<std::int32_t> LeerExcluidos(platform::db::Connection *temporal, const QString &tabla) {
    std::vector<std::int32_t> numeros;
    // No connection, or a table that does not exist yet, means that nothing is in process: the
    // list is empty and no error is raised.
    if (!temporal || !basDAO::ExisteCampo(temporal, tabla, QStringLiteral("NroInterno"))) return numeros;
    platform::db::Recordset rs;
    // The table name is joined in unquoted, so it has to be a fixed name such as those of
    // TablaExcluidos, not a text from the user.
    rs.open(QStringLiteral("SELECT NroInterno FROM ") + tabla, *temporal);
    // A Null number is skipped; it could not name a voucher to leave out.
    for (; !rs.EOF_(); rs.moveNext())
        if (!rs.field(0).isNull()) numeros.push_back(platform::CLng(rs.field(0).value()));
    return numeros;
}

// The order and condition are changed in the caller's own variables, not in copies, so after the
// call they hold the adapted texts.
std::optional<Resultado> Armar(const Filtros &f, QString &orden, QString &condicion) {
    const QString tabla = tablaDe(f);
    if (tabla.isEmpty()) return std::nullopt;
    // "0" is how a caller says that there is no condition; left in place, it would be added as AND
    // 0 and no row would match.
    if (condicion == QLatin1String("0")) condicion.clear();
    const QString &m = f.modo;
    const bool ordenesCompra =
        m == QLatin1String("RemitirOrdenCompra") || m == QLatin1String("FacturarOrdenCompra");
    // Orden_Compra is an alias of the result and not a column of pr, so the order gets the
    // expression behind it. This has to happen before Piezas copies the text.
    if (ordenesCompra) orden.replace(QStringLiteral("pr.Orden_Compra"), PiezaNumero);
    // Repair orders name their number and remarks apart.
    if (tabla == QLatin1String("ServicioTecnico")) {
        condicion.replace(QStringLiteral("pr.Numero"), QStringLiteral("pr.NReparacion"));
        condicion.replace(QStringLiteral("pr.Obs"), QStringLiteral("pr.Observaciones"));
    }
    const Piezas p(f, tabla, orden, condicion);
    QString sql;
    // The kinds are tested before the type, as in tablaDe. The types handed to s1 and s2 are fixed
    // by the kind, and f.tipo plays no part in that choice.
    if (m == QLatin1String("FacturarRemito"))
        sql = s1(p, 11);
    else if (m == QLatin1String("FacturarRemitoCompra"))
        sql = s1(p, 16);
    else if (m == QLatin1String("RemitirPedido"))
        sql = s2(p, 13, orden);
    else if (ordenesCompra)
        sql = s2(p, 15, orden);
    else if (m == QLatin1String("RemitosPendientes"))
        sql = s3(p);
    else {
        switch (f.tipo) {
            case 17:
                sql = s4(p);
                break;
            case 1:
            case 2:
            case 3:
                sql = s5(p, f.tipo);
                break;
            case 11:
                sql = s6(p);
                break;
            case 0:
            case 6:
            case 7:
            case 16:
                sql = compras(p, f.tipo);
                break;
            case 4:
            case 5:
                sql = s9(p, f.tipo);
                break;
            case 8:
            case 9:
                sql = s12(p, f.tipo);
                break;
            // Only types 10, 13, 14 and 15 get this far, because tablaDe has already turned away
            // the types without a list.
            default:
                sql = f.presupuestoParaFacturar ? s10(p, f.tipo) : s11(p, f.tipo);
                break;
        }
    }
    return Resultado{sql, tabla};
}

QString Titulo(std::int32_t tipo) {
    // The position in the array is the type, so entries cannot be moved or dropped; the nullptr
    // holds the place of type 12.
    static const char *const titulos[] = {"Facturas de Compra",
                                          "Facturas de Venta",
                                          "Ntas. de Débito Venta",
                                          "Ntas de Crédito Venta",
                                          "Entradas de Stock",
                                          "Salidas de Stock",
                                          "Ntas. de Crédito Compra",
                                          "Ntas. de Débito Compra",
                                          "Cobranzas Ingresadas",
                                          "Pagos Emitidos",
                                          "Presupuestos",
                                          "Remitos",
                                          nullptr,
                                          "Pedidos",
                                          "Presupuestos de Compra",
                                          "Ordenes de Compra"};
    // The range is tested before the array is read. Types 16 and 17 have lists but no entry here,
    // so their title is empty, as is that of type 12.
    if (tipo < 0 || tipo >= static_cast<std::int32_t>(std::size(titulos)) || !titulos[tipo]) return QString();
    return QString::fromUtf8(titulos[tipo]);
}

// Control characters, such as a tab or line break from pasted text, are dropped first, and the
// ends are trimmed after that. The "_" given as the replacement is the LIKE wildcard for one
// character, so a replaced character can still match what is stored in its place.
QString TextoBuscado(const QString &tecleado) {
    QString texto;
    texto.reserve(tecleado.size());
    for (const QChar c : tecleado)
        if (c.category() != QChar::Other_Control) texto += c;
    return basFuncionesCompartidas::ReemplazarCaracteresInvalidos(texto.trimmed(), QStringLiteral("_"));
}

// A WHERE clause cannot use the aliases of the SELECT, so the heading of a column is translated
// back to the column behind it. Any other heading is taken as a column of the main table: "Fecha"
// gives "pr.Fecha" and "Obs" gives "pr.Obs".
QString ColumnaDeTitulo(const QString &titulo, std::int32_t tipo) {
    const auto es = [&](const char *nombre) { return titulo == QLatin1String(nombre); };
    if (es("Cliente") || es("Proveedor") || es("Nombre")) return QStringLiteral("cl.Nombre");
    // "Orden_Compra" is the number of the purchase order itself, while "Orden_de_compra" below is
    // the reference kept in oCompra. For collections and payments the number is in Recibo.
    if (es("Presupuesto") || es("Pedido") || es("Comprobante") || es("Orden_Compra"))
        return tipo == 8 || tipo == 9 ? QStringLiteral("pr.Recibo") : QStringLiteral("pr.Numero");
    if (es("Orden_de_compra")) return QStringLiteral("pr.oCompra");
    if (es("Vendedor")) return QStringLiteral("ve.Nombre");
    if (es("Vencimiento"))
        return tipo == 17 ? QStringLiteral("pr.FechaEntrega") : QStringLiteral("pr.Vencimiento1");
    // Compared without regard to case, unlike the headings above.
    if (titulo.compare(QLatin1String("Valor"), Qt::CaseInsensitive) == 0) return QStringLiteral("cv.Valor");
    return QStringLiteral("pr.") + titulo;
}

// Returns a bare condition without AND, to be passed to Armar, which adds the connector. The
// column is joined in as it stands and should come from ColumnaDeTitulo; only the text is quoted.
QString CondicionBuscada(const QString &columna, const QString &texto) {
    static const QStringList fechas{QStringLiteral("pr.Fecha"), QStringLiteral("pr.Vencimiento1"),
                                    QStringLiteral("pr.FechaEntrega")};
    const QString valor = platform::db::SqlQuote::text(QLatin1Char('%') + texto + QLatin1Char('%'));
    // Dates are compared as text in day, month, year order, so a part of a date can be searched:
    // "/03/" finds the March dates of every year, and "15/03" finds 15/03/2024.
    if (fechas.contains(columna, Qt::CaseInsensitive))
        return QStringLiteral("Format(") + columna + QStringLiteral(",'dd/mm/yyyy') LIKE ") + valor;
    return columna + QStringLiteral(" LIKE ") + valor;
}

}  // namespace ConsultaBusqueda
