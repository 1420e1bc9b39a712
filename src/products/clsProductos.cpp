/*
 * Reads and maintains products, their combinations and their supplier links through SQL
 * statements. Most getters run one SELECT, take its first value and pass it through a helper that
 * settles what a Null or a missing row returns. AgregarProveedor and QuitarProveedor work as a
 * pair on the links and on ProveedorCalculo, the supplier the combination points to.
 * EliminarProdcuto checks for uses, deletes inside a transaction of its own and speaks to the user
 * only after it has ended. The other writers open no transaction, so their statements take part in
 * whatever the caller holds on the connection.
 */
#include "products/clsProductos.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/basFuncionesCompartidasADOPorcentajes.h"
#include "common/basVornCommonCotizacion.h"
#include "common/basVornCommonDecimales.h"
#include "common/mMainTramvaleComprobantes.h"
#include "data/ConexionPrincipal.h"
#include "data/clsObjetoDB.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"

#include <QCoreApplication>
#include <optional>

using consultas::Consulta;
using consultas::numero;
using consultas::primerValor;
using platform::Currency;
namespace SqlQuote = platform::db::SqlQuote;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Three outcomes: the value itself, siNulo for a Null, and sinFila when the query returned no row.
// Callers that need not tell the last two apart pass the same text twice.
QString texto(const std::optional<QVariant> &valor, const QString &siNulo, const QString &sinFila) {
    return valor ? basFuncionesCompartidas::NullDefault(*valor, siNulo) : sinFila;
}

// A Null and a missing row both read as 0, so callers cannot tell an unset amount from a real
// zero.
Currency moneda(const std::optional<QVariant> &valor) {
    return valor ? consultas::monedaDe(*valor, QStringLiteral("0")) : Currency();
}

// Starts the WHERE clause, so further conditions must be added with " AND".
QString porProductoYCombinacion(std::int32_t IdProducto, std::int32_t IdCombinacion) {
    return QStringLiteral(" WHERE IdProducto = ") + numero(IdProducto) +
           QStringLiteral(" AND IdCombinacion = ") + numero(IdCombinacion);
}

// One column of the combination's row.
std::optional<QVariant> columnaCombinacion(const char *columna, std::int32_t IdProducto,
                                           std::int32_t IdCombinacion) {
    return primerValor(QStringLiteral("SELECT ") + QLatin1String(columna) +
                       QStringLiteral(" FROM ProductosCombinacionesCabecera") +
                       porProductoYCombinacion(IdProducto, IdCombinacion));
}

// The product's category column (Rubro or SubRubro).
std::optional<QVariant> columnaProducto(const char *columna, std::int32_t IdProducto) {
    return primerValor(QStringLiteral("SELECT ") + QLatin1String(columna) +
                       QStringLiteral(" FROM Productos WHERE IdProducto = ") + numero(IdProducto));
}

// The text is empty when the product row or the category row is missing, or when the name is Null.
// A Null id is looked up as -1.
QString nombreRubro(const std::optional<QVariant> &rubro) {
    if (!rubro) return {};
    const long id = consultas::enteroDe(*rubro, QStringLiteral("-1"));
    return texto(primerValor(QStringLiteral("SELECT Nombre FROM Rubros WHERE IdRubro = ") + numero(id)), {},
                 {});
}

// One column of the Impuestos row of the combination's sales VAT code; nothing without either row.
std::optional<QVariant> columnaIvaVentas(const char *columna, std::int32_t IdProducto,
                                         std::int32_t IdCombinacion) {
    // Takes two steps: the combination gives the code, and the code is then matched as text with
    // Impuestos.Numero.
    const auto codigo = columnaCombinacion("IvaVentas", IdProducto, IdCombinacion);
    if (!codigo) return std::nullopt;
    return primerValor(QStringLiteral("SELECT ") + QLatin1String(columna) +
                       QStringLiteral(" FROM Impuestos WHERE Numero = ") +
                       SqlQuote::text(basFuncionesCompartidas::NullDefault(*codigo, QString())));
}

bool ejecutar(const QString &sql) {
    return ObjetoDB().Execute(sql, true);
}

// The date text of a supplier link as the statements write it; Null when it is no date.
QString fechaTexto(const QString &fecha) {
    // Tested first because CDate raises an error on text that is no date. The Null goes back
    // without quotes, as the SQL keyword and not as a text.
    if (!platform::IsDate(fecha)) return QStringLiteral("Null");
    return consultas::fechaSql(platform::CDate(fecha));
}

// An integer code written as VAL('n').
QString codigo(long valor) {
    return QStringLiteral("VAL(") + SqlQuote::text(QString::number(valor)) + QStringLiteral(")");
}

// What still names the product keeps it from being deleted: the reason, or nothing when it is free.
// A count that cannot be read keeps it too: the product may be in use.
std::optional<QString> productoEnUso(std::int32_t IdProducto) {
    // The tables are checked in this order and the first one with a row gives the reason, so a
    // product with both invoices and suppliers is reported as "figura en comprobantes". A table
    // that is not listed does not hold back the deletion.
    static const std::pair<const char *, const char *> usos[] = {
        {"Facturas_Articulos", "figura en comprobantes"},
        {"Presupuestos_Articulos", "figura en comprobantes"},
        {"Precios_Venta", "tiene precios de venta"},
        {"ProductosProveedores", "tiene proveedores asociados"},
        {"DespachosDetalle", "figura en despachos de aduana"},
        {"ProductosNroSerie", "tiene números de serie"}};
    for (const auto &[tabla, motivo] : usos) {
        std::optional<QVariant> filas;
        try {
            filas = primerValor(QStringLiteral("SELECT Count(*) FROM ") + QLatin1String(tabla) +
                                QStringLiteral(" WHERE IdProducto = ") + numero(IdProducto));
        } catch (const platform::VbError &e) {
            platform::ErrorState::set(e);
            return QStringLiteral("El producto no se eliminó: no se pudo comprobar si está en uso (") +
                   e.description() + QLatin1Char(')');
        }
        // The reasons contain accented letters, so they are decoded as UTF-8, unlike the plain
        // table names.
        if (filas && consultas::enteroDe(*filas, QStringLiteral("0")) > 0)
            return QStringLiteral("El producto no se puede eliminar porque ") + QString::fromUtf8(motivo) +
                   QLatin1Char('.');
    }
    return std::nullopt;
}

}  // namespace

// Replaces a link instead of changing it: the row for the same supplier, product and combination
// is deleted first, so that the insert does not add a second one. Adding a supplier again thus
// refreshes its date, cost and discount.
bool clsProductos::AgregarProveedor(std::int32_t IdProducto, std::int32_t IdCombinacion,
                                    std::int32_t IdProveedorCliente, const QString &Fecha,
                                    Currency CostoEstandar, std::int16_t CostoCalculadoMoneda,
                                    const QString &Descuento, const QString &DescuentoPorcentajeMonto) {
    const QString proveedor = numero(IdProveedorCliente);
    ejecutar(QStringLiteral("DELETE FROM ProductosProveedores WHERE IdCliente=") + proveedor +
             QStringLiteral(" AND IdProducto=") + numero(IdProducto) + QStringLiteral(" AND IdCombinacion=") +
             numero(IdCombinacion));
    // PorcentajeEncadenado reduces the discount text to one number for Bonificacion, while the
    // text itself is kept in BonificacionAMostrar.
    const Currency bonificacion =
        Currency::fromDouble(basFuncionesCompartidasADO::PorcentajeEncadenado(Descuento, false));
    // Without a cost above 0, CostoEstandar and Moneda are left out of the column list and of the
    // value list alike. The two conditions below must stay in step, or names and values no longer
    // match.
    const bool conCosto = CostoEstandar > Currency(0);
    ejecutar(QStringLiteral("INSERT INTO ProductosProveedores (IdCliente, IdProducto, IdCombinacion, "
                            "FechaUltimaCompra, ") +
             (conCosto ? QStringLiteral("CostoEstandar, Moneda, ") : QString()) +
             QStringLiteral("Bonificacion, BonificacionAMostrar, MoP) VALUES (") + proveedor + ", " +
             numero(IdProducto) + ", " + numero(IdCombinacion) + ", " + fechaTexto(Fecha) + ", " +
             (conCosto ? consultas::importeSql(CostoEstandar) + ", " + codigo(CostoCalculadoMoneda) + ", "
                       : QString()) +
             consultas::importeSql(bonificacion) + ", " + SqlQuote::text(Descuento) + ", " +
             SqlQuote::text(DescuentoPorcentajeMonto) + ")");
    // The new link is already counted: the supplier takes over when it is the company's only one
    // (or no supplier of the company is linked at all).
    long suma = 0;
    try {
        const auto total = primerValor(
            QStringLiteral(" SELECT COUNT(*) AS Suma FROM Clientes c, ProductosProveedores pp"
                           " WHERE c.IdCliente = pp.IdCliente AND c.Empresa = ") +
            numero(mMainTramvale::Sesion().EmpresaActual) + QStringLiteral(" AND pp.IdProducto = ") +
            numero(IdProducto) + QStringLiteral(" AND pp.IdCombinacion = ") + numero(IdCombinacion));
        if (!total) return true;
        suma = consultas::enteroDe(*total, QStringLiteral("0"));
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
        return false;
    }
    // A first supplier gives a count of 1 and becomes ProveedorCalculo; with a count of 2 the one
    // already there stays.
    if (suma <= 1)
        ejecutar(QStringLiteral("UPDATE ProductosCombinacionesCabecera SET ProveedorCalculo = ") + proveedor +
                 porProductoYCombinacion(IdProducto, IdCombinacion));
    return true;
}

bool clsProductos::QuitarProveedor(std::int32_t IdProducto, std::int32_t IdCombinacion,
                                   std::int32_t IdProveedorCliente) {
    ejecutar(QStringLiteral(" DELETE FROM ProductosProveedores WHERE IdCliente = ") +
             numero(IdProveedorCliente) + QStringLiteral(" AND IdProducto = ") + numero(IdProducto) +
             QStringLiteral(" AND IdCombinacion = ") + numero(IdCombinacion));
    // No other supplier is promoted: the next AgregarProveedor that finds at most one link does.
    try {
        // The WHERE names the supplier too, so ProveedorCalculo is cleared only when it points at
        // the one removed: taking away supplier 7 leaves a combination that points at 9 as it was.
        // The statement goes straight to the connection, so a VbError it throws is turned into
        // false below.
        data::ConexionPrincipalAbierta().execute(
            QStringLiteral("UPDATE ProductosCombinacionesCabecera SET ProveedorCalculo = 0 WHERE "
                           "ProveedorCalculo = ") +
            numero(IdProveedorCliente) + QStringLiteral(" AND IdProducto = ") + numero(IdProducto) +
            QStringLiteral(" AND IdCombinacion = ") + numero(IdCombinacion));
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
        return false;
    }
    return true;
}

// The product goes whole or stays whole. What keeps it is told once the transaction is over, so
// no message waits on the user while another terminal needs the rows.
bool clsProductos::EliminarProdcuto(std::int32_t IdProducto) {
    clsObjetoDB &db = ObjetoDB();
    // Wraps the bare causes that come from the database; the texts of productoEnUso are full
    // sentences already and are kept as they are.
    const auto noSeElimino = [](const QString &causa) {
        return QStringLiteral("El producto no se eliminó: ") + causa;
    };
    std::optional<QString> motivo;
    // Tells a failed BeginTrans from a later failure: only after it has returned is there
    // something to roll back.
    bool abierta = false;
    try {
        db.BeginTrans();
        abierta = true;
        // Runs inside the transaction and before the first delete, so a product in use loses no
        // row.
        motivo = productoEnUso(IdProducto);
        // The combination tables come first and Productos last, so the order also holds where the
        // database enforces the references.
        for (const char *tabla :
             {"ProductosCombinacionesCabecera", "ProductosCombinacionesDetalles", "Productos"}) {
            if (motivo) break;
            // With false the call leaves the telling to this method; the description is taken at
            // once, before the rollback can change the error state.
            if (!db.Execute(QStringLiteral("DELETE FROM ") + QLatin1String(tabla) +
                                QStringLiteral(" WHERE IdProducto = ") + numero(IdProducto),
                            false))
                motivo = noSeElimino(platform::ErrorState::description());
        }
        if (!motivo) {
            db.CommitTrans();
            return true;
        }
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
        motivo = noSeElimino(e.description());
    }
    if (abierta) {
        try {
            db.RollbackTrans();
        } catch (const platform::VbError &) {
            // A failed COMMIT may have ended it already; the cause is what the user reads.
        }
    }
    consultas::RestaurarPuntero();
    // motivo is set on each path that gets here: by the check, by a failed delete or by the
    // handler. A run without a reason has already committed and returned.
    mMainTramvale::MsgBoxTraducido(*motivo, platform::MsgStyle::Exclamation);
    return false;
}

bool clsProductos::AgregarCombinacion(std::int32_t IdProducto, std::int32_t IdCombinacion,
                                      const QString &Descripcion, const QString &IVACompras,
                                      const QString &IVAVentas, const QString &CodBarras,
                                      Currency PrecioCostoEstandar, Currency PrecioUltimaCompra,
                                      Currency PuntoPedido, Currency StockMax, Currency StockMin,
                                      Currency PrecioUltimaVenta, Currency Comision,
                                      std::int16_t ActCostoPrecioLista, Currency ActCostoPrecioPorc,
                                      std::int16_t CostoCalculadoMoneda, Currency CantidadBulto,
                                      Currency CompraMinima, const QString &CantBultoCompraMin) {
    // The 19 values and the 19 column names below are matched by position alone. Neighbours of the
    // same type, such as StockMax and StockMin, could be swapped without the compiler noticing, so
    // a new column must go to the same place in both lists.
    const QStringList valores = {numero(IdProducto),
                                 numero(IdCombinacion),
                                 SqlQuote::text(Descripcion),
                                 SqlQuote::text(IVACompras),
                                 SqlQuote::text(IVAVentas),
                                 SqlQuote::text(CodBarras),
                                 consultas::importeSql(PrecioCostoEstandar),
                                 consultas::importeSql(PrecioUltimaCompra),
                                 consultas::importeSql(PuntoPedido),
                                 consultas::importeSql(StockMax),
                                 consultas::importeSql(StockMin),
                                 consultas::importeSql(PrecioUltimaVenta),
                                 consultas::importeSql(Comision),
                                 codigo(ActCostoPrecioLista),
                                 consultas::importeSql(ActCostoPrecioPorc),
                                 codigo(CostoCalculadoMoneda),
                                 consultas::importeSql(CantidadBulto),
                                 consultas::importeSql(CompraMinima),
                                 SqlQuote::text(CantBultoCompraMin)};
    return ejecutar(
        QStringLiteral(
            "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, Descripcion, "
            "IVACompras, IVAVentas, CodBarras, PrecioCostoEstandar, PrecioUltimaCompra, PuntoPedido, "
            "StockMax, StockMin, PrecioUltimaVenta, Comision, ActCostoPrecioLista, ActCostoPrecioPorc, "
            "CostoCalculadoMoneda, CantidadBulto, CompraMinima, CantBultoCompraMin)  VALUES (") +
        valores.join(',') + QStringLiteral(")"));
}

// Overwrites both limits in the combinations of the whole company, which are found through the
// Empresa of their product.
bool clsProductos::AplicarLimitesFacturacionATodosLosProductos(Currency CantidadMaxima,
                                                               Currency PrecioMaximo) {
    return ejecutar(QStringLiteral("UPDATE ProductosCombinacionesCabecera SET CantLimiteFacturacion = ") +
                    consultas::importeSql(CantidadMaxima) + QStringLiteral(", PrecioLimiteFacturacion = ") +
                    consultas::importeSql(PrecioMaximo) +
                    QStringLiteral(" WHERE ProductosCombinacionesCabecera.IdProducto IN (SELECT "
                                   "Productos.IdProducto FROM Productos WHERE Empresa = ") +
                    numero(mMainTramvale::Sesion().EmpresaActual) + QStringLiteral(")"));
}

// Builds one stock line per branch and a total. With -1 it takes the rows of Empresas whose
// Referencia is the current company, otherwise the branch with that CodEmpresa. Branches holding 5
// and 3 give a line each and a total of 8; when no branch matches, only the heading and a total of
// 0 remain.
QString clsProductos::MostrarStock(const QString &CODIGO, std::int32_t IdProducto, std::int16_t Sucursal,
                                   bool MostrarAlert) {
    Consulta sucursales(Sucursal == -1
                            ? QStringLiteral("SELECT CodEmpresa, Nombre FROM Empresas WHERE Referencia = ") +
                                  numero(mMainTramvale::Sesion().EmpresaActual)
                            : QStringLiteral("SELECT CodEmpresa, Nombre FROM Empresas WHERE CodEmpresa = ") +
                                  numero(Sucursal));
    QString resultado = QStringLiteral("Codigo Producto: ") + CODIGO + CRLF;
    double total = 0;
    for (auto &rs = sucursales.rs(); !sucursales.vacia() && !rs.EOF_(); rs.moveNext()) {
        std::int32_t sucursal =
            consultas::enteroDe(rs.value(QStringLiteral("CodEmpresa")), QStringLiteral("0"));
        const Currency stock = mMainTramvale::StockPorComprobantes(IdProducto, 0, sucursal, {}, {}, false);
        resultado += CRLF + QStringLiteral("Stock ") +
                     basFuncionesCompartidas::NullDefault(rs.value(QStringLiteral("Nombre")), QString()) +
                     QStringLiteral(": ") + platform::CStr(stock);
        total += stock.toDouble();
    }
    resultado +=
        CRLF + CRLF + QStringLiteral("TOTAL: ") + platform::Format(total, basVornCommon::FormatoCantidad());
    // The text is returned whether or not it is shown, so a caller can ask for it silently.
    if (MostrarAlert) mMainTramvale::MsgBoxTraducido(resultado, platform::MsgStyle::Information);
    return resultado;
}

QString clsProductos::ObtenerCampoEnProductosXIdProducto(std::int32_t IdProducto,
                                                         const QString &CampoADevolver) {
    Consulta consulta(QStringLiteral("SELECT * FROM Productos WHERE IdProducto = ") + numero(IdProducto));
    // The field is looked up before the check for an empty result, so the column name is resolved
    // even when the product does not exist. The reference is used only while consulta is alive.
    platform::db::Field &campo = consulta.rs().field(CampoADevolver);
    if (consulta.vacia()) return {};
    return basFuncionesCompartidas::NullDefault(campo.value(), QString());
}

// Gives two results: the cost is returned and the VAT flag goes out through ObtenerIVAIncluido. A
// missing row returns an empty text and leaves the flag untouched, while a Null flag becomes "N"
// and a Null cost 0.
QString clsProductos::ObtenerCostoUltimaCompra(std::int32_t IdProducto, std::int32_t IdCombinacion,
                                               QString &ObtenerIVAIncluido) {
    Consulta consulta(
        QStringLiteral(
            "SELECT PrecioUltimaCompra, PrecioUltimaCompraIVAIncluido FROM ProductosCombinacionesCabecera") +
        porProductoYCombinacion(IdProducto, IdCombinacion));
    if (consulta.vacia()) return {};
    ObtenerIVAIncluido = basFuncionesCompartidas::NullDefault(
        consulta.valor(QStringLiteral("PrecioUltimaCompraIVAIncluido")), "N");
    return basFuncionesCompartidas::NullDefault(consulta.valor(QStringLiteral("PrecioUltimaCompra")), 0);
}

// Works in three queries: the latest purchase date of the product from this supplier, a voucher of
// that date, and the quantity on that voucher. Without a purchase the answer is "0".
QString clsProductos::ObtenerCantidadUltimaCompra(std::int32_t IdProveedor, std::int32_t IdProducto,
                                                  std::int32_t IdCombinacion) {
    const QString producto = QStringLiteral(" AND fa.IdProducto = ") + numero(IdProducto) +
                             QStringLiteral(" AND fa.IdCombinacion = ") + numero(IdCombinacion);
    // Begins at FROM so that both queries below can put their own column in front and share the
    // join and the filters.
    const QString deProveedor = QStringLiteral(
                                    " FROM Facturas f, Facturas_Articulos fa WHERE "
                                    "f.NroInterno = fa.NroInterno AND f.IdCliente = ") +
                                numero(IdProveedor) + producto;
    // Purchase invoices (0) and purchase delivery notes (16).
    const auto fechaMax = primerValor(QStringLiteral("SELECT MAX(Fecha) AS FechaMax") + deProveedor +
                                      QStringLiteral(" AND Tipo IN (0,16)"));
    // MAX over no rows still returns one row holding Null, so a missing value and a Null are both
    // tested before CDate needs a real date.
    if (!fechaMax || fechaMax->isNull()) return QStringLiteral("0");
    const auto nroInterno = primerValor(
        QStringLiteral("SELECT f.NroInterno") + deProveedor + QStringLiteral(" AND f.Fecha = ") +
        consultas::fechaSql(platform::CDate(*fechaMax)) + QStringLiteral(" ORDER BY f.Fecha DESC"));
    const long voucher = nroInterno ? consultas::enteroDe(*nroInterno, QStringLiteral("0")) : 0;
    // Summed because the product may stand on several lines of the voucher: lines of 3 and 2 give
    // 5.
    const auto cantidad = primerValor(QStringLiteral("SELECT SUM(Cantidad) AS Cant FROM Facturas_Articulos") +
                                      porProductoYCombinacion(IdProducto, IdCombinacion) +
                                      QStringLiteral(" AND NroInterno = ") + numero(voucher));
    return platform::CStr(cantidad ? platform::CDbl(basFuncionesCompartidas::NullDefault(*cantidad, 0))
                                   : 0.0);
}

double clsProductos::ObtenerSalidasPorMes(std::int16_t MES, std::int16_t ANIO, std::int32_t IdProducto,
                                          std::int32_t IdCombinacion) {
    // Sale invoices (1) and stock exits (5), annulled ones included.
    const auto cantidad = primerValor(
        QStringLiteral("SELECT SUM(Cantidad) AS Cant FROM Facturas_Articulos") +
        porProductoYCombinacion(IdProducto, IdCombinacion) +
        QStringLiteral(" AND NroInterno IN (SELECT NroInterno FROM Facturas WHERE Year(Fecha) = ") +
        numero(ANIO) + QStringLiteral(" AND Month(Fecha) = ") + numero(MES) +
        QStringLiteral(" AND Tipo IN (1, 5))"));
    // SUM over no rows is Null, not 0, so a month without movements gets its 0 from NullDefault.
    return cantidad ? platform::CDbl(basFuncionesCompartidas::NullDefault(*cantidad, 0)) : 0.0;
}

// Only an exact "S" counts as yes; a Null, a missing combination and other texts mean no.
bool clsProductos::ManejaNumerosDeSerie(std::int32_t IdProducto, std::int32_t IdCombinacion) {
    return texto(columnaCombinacion("UseNroSerie", IdProducto, IdCombinacion), "N", "N") ==
           QLatin1String("S");
}

// As with the maximum and the order point below, 0 comes back for a combination that does not
// exist as well as for one without a value.
Currency clsProductos::ObtenerStockMinimo(std::int32_t IdProducto, std::int32_t IdCombinacion) {
    return moneda(columnaCombinacion("StockMin", IdProducto, IdCombinacion));
}

Currency clsProductos::ObtenerStockMaximo(std::int32_t IdProducto, std::int32_t IdCombinacion) {
    return moneda(columnaCombinacion("StockMax", IdProducto, IdCombinacion));
}

Currency clsProductos::ObtenerPuntoPedido(std::int32_t IdProducto, std::int32_t IdCombinacion) {
    return moneda(columnaCombinacion("PuntoPedido", IdProducto, IdCombinacion));
}

// "0" stands for no bar code, so a caller must not take it for a real one.
QString clsProductos::ObtenerCodBarras(std::int32_t IdProducto, std::int32_t IdCombinacion) {
    return texto(columnaCombinacion("CodBarras", IdProducto, IdCombinacion), "0", "0");
}

// Unlike the getters around it, this one does not pass a failing query on to the caller: the error
// is shown and 0 returned. A 0 can therefore mean no margin, no row or a failure.
Currency clsProductos::ObtenerGanancia(std::int32_t IdProducto, std::int32_t IdCombinacion,
                                       std::int32_t IdLista) {
    try {
        return moneda(primerValor(QStringLiteral("SELECT Ganancia FROM Precios_Venta") +
                                  porProductoYCombinacion(IdProducto, IdCombinacion) +
                                  QStringLiteral(" AND IdLista = ") + numero(IdLista)));
    } catch (const platform::VbError &e) {
        consultas::RestaurarPuntero();
        platform::Dialogs().messageBox(e.description(), platform::MsgStyle::Exclamation,
                                       QCoreApplication::applicationName());
        return Currency();
    }
}

// A product code, when given, wins over the ids. If it is found, IdProducto and IdCombinacion are
// overwritten for the caller too, the latter with 0. An unknown code leaves both as they are, and
// the price is looked up with the ids passed in.
Currency clsProductos::ObtenerPrecioVenta(std::int32_t &IdProducto, std::int32_t &IdCombinacion,
                                          std::int32_t IdLista, bool ConvertidoACorriente,
                                          const QString &CodigoProducto) {
    mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    if (!CodigoProducto.isEmpty()) {
        const auto id = primerValor(QStringLiteral("SELECT IdProducto FROM Productos WHERE Numero = ") +
                                    SqlQuote::text(CodigoProducto) + QStringLiteral(" AND Empresa = ") +
                                    numero(sesion.EmpresaActual));
        if (id) {
            IdProducto = consultas::enteroDe(*id, QStringLiteral("0"));
            IdCombinacion = 0;
        }
    }
    Consulta precio(QStringLiteral("SELECT Precio, Moneda FROM Precios_Venta") +
                    porProductoYCombinacion(IdProducto, IdCombinacion) + QStringLiteral(" AND IdLista = ") +
                    numero(IdLista));
    // No price row also answers 0, which looks the same as a stored price of 0.
    if (precio.vacia()) return Currency();
    const Currency importe = consultas::monedaDe(precio.valor(QStringLiteral("Precio")), QStringLiteral("0"));
    // A Null currency is read as the current one, so such a price is returned without conversion.
    std::int32_t monedaFila = consultas::enteroDe(precio.valor(QStringLiteral("Moneda")),
                                                  QString::number(sesion.MonedaCorrienteActual));
    if (!ConvertidoACorriente || monedaFila == sesion.MonedaCorrienteActual) return importe;
    // The rate is asked for at midnight of today, whereas AsignarPrecio passes the present time. A
    // price of 10 with a rate of 900 returns 9000.
    QDateTime hoy(platform::Clock::today(), QTime(0, 0));
    return importe * basVornCommon::CotizacionDelDia(monedaFila, hoy);
}

// The second parameter is ignored: the category is a column of the product, so its combinations
// share it.
QString clsProductos::ObtenerNombreRubro(std::int32_t IdProducto, std::int32_t) {
    return nombreRubro(columnaProducto("Rubro", IdProducto));
}

// Subcategories take their names from the same Rubros table, so nombreRubro serves both.
QString clsProductos::ObtenerNombreSubRubro(std::int32_t IdProducto, std::int32_t) {
    return nombreRubro(columnaProducto("SubRubro", IdProducto));
}

// IdCampo holds the product id only in rows marked 'PRODUCTOS'; the condition on Tabla keeps out
// rows of another kind that carry the same number.
QString clsProductos::ObtenerComodinValor(std::int32_t IdProducto, std::int32_t idComodin) {
    return texto(
        primerValor(QStringLiteral("SELECT Valor FROM ComodinesValores WHERE Tabla = 'PRODUCTOS' AND "
                                   "IdCampo = ") +
                    numero(IdProducto) + QStringLiteral(" AND IdComodin = ") + numero(idComodin)),
        {}, {});
}

// Counts link rows, not suppliers: one supplier linked to two combinations of the product counts
// as 2.
std::int32_t clsProductos::TieneProveedores(std::int32_t IdProducto) {
    const auto total = primerValor(QStringLiteral("SELECT Count(*) AS Total FROM ProductosProveedores WHERE "
                                                  "IdProducto=") +
                                   numero(IdProducto));
    return total ? consultas::enteroDe(*total, QStringLiteral("0")) : 0;
}

// The company is a parameter here and not the session's. The id comes back as text, with "-1" for
// an unknown code.
QString clsProductos::ObtenerIdProductoXCodigo(const QString &CODIGO, std::int32_t Empresa) {
    return texto(primerValor(QStringLiteral("SELECT IdProducto FROM Productos WHERE Numero = ") +
                             SqlQuote::text(CODIGO) + QStringLiteral(" AND Empresa = ") + numero(Empresa)),
                 QStringLiteral("-1"), QStringLiteral("-1"));
}

// Returns the IVA column of the tax row, or an empty text when the combination, the tax row or the
// value is missing.
QString clsProductos::ObtenerGNE(std::int32_t IdProducto, std::int32_t IdCombinacion) {
    return texto(columnaIvaVentas("IVA", IdProducto, IdCombinacion), {}, {});
}

// 0 stands for a rate of zero and for a missing combination or tax row alike.
Currency clsProductos::ObtenerAlicIVA(std::int32_t IdProducto, std::int32_t IdCombinacion) {
    return moneda(columnaIvaVentas("Alicuota", IdProducto, IdCombinacion));
}

// 0 means no category or no such product, whereas nombreRubro looks a Null category up as -1.
std::int32_t clsProductos::ObtenerIdRubro(std::int32_t IdProducto) {
    const auto rubro = columnaProducto("Rubro", IdProducto);
    return rubro ? consultas::enteroDe(*rubro, QStringLiteral("0")) : 0;
}

// The id belongs to Rubros, like that of the category, and 0 again means none.
std::int32_t clsProductos::ObtenerIdSubRubro(std::int32_t IdProducto) {
    const auto rubro = columnaProducto("SubRubro", IdProducto);
    return rubro ? consultas::enteroDe(*rubro, QStringLiteral("0")) : 0;
}
