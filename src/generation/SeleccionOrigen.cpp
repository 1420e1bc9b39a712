#include "generation/SeleccionOrigen.h"

#include "generation/SqlCorrida.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"

#include <QStringList>

namespace SeleccionOrigen {

namespace {

using SqlCorrida::Numero;
using SqlCorrida::Texto;

QString NumeroDe(const QString &texto) {
    return SqlCorrida::Numero(static_cast<long long>(platform::Val(texto)));
}

// The conditions of a batch, without the grouping.
QString CondicionLote(const Entrada &e) {
    const auto &f = e.filtro;
    QString c = QStringLiteral(" AND pa.NroInterno=pre.NroInterno AND pre.Numero >= ") + NumeroDe(f[3]) +
                QStringLiteral(" AND pre.numero <= ") + NumeroDe(f[4]) +
                QStringLiteral(" AND pre.Fecha >= DATEVALUE(") + Texto(f[1]) + QStringLiteral(") ") +
                QStringLiteral(" AND pre.Fecha <= DATEVALUE(") + Texto(f[2]) + QStringLiteral(") ");
    if (platform::Val(f[0]) > 0) c += QStringLiteral(" AND pre.IdCliente = ") + NumeroDe(f[0]);
    c += f[5].isEmpty() ? QStringLiteral(" ") : QStringLiteral(" AND idEstado = ") + NumeroDe(f[5]);
    c += QStringLiteral(" AND (pre.siguiente = '' or isnull(pre.siguiente)) ") +
         QStringLiteral(" AND pre.Tipo = ") + Numero(e.tipo) + QStringLiteral(" AND pre.Empresa = ") +
         Numero(e.empresa) + QStringLiteral(" AND pre.Sucursal = ") + Numero(e.sucursal);
    return c;
}

QString NroInternoElegido(const Entrada &e) {
    return Numero(platform::CLng(e.nroInterno));
}

bool ConCampoAdicional(const Entrada &e) {
    return platform::Val(e.filtro[6]) > 0;
}

bool LlevaCampo(platform::db::Connection &principal, const Entrada &e, std::int32_t nroInterno) {
    try {
        platform::db::Recordset rs;
        rs.open(QStringLiteral(
                    "SELECT idcampo from comodinesvalores where tabla = 'COMPROBANTES' AND idcomodin = ") +
                    NumeroDe(e.filtro[6]) + QStringLiteral(" AND valor = ") + Texto(e.filtro[7]) +
                    QStringLiteral(" and idcampo = ") + Numero(nroInterno),
                principal);
        return !rs.EOF_();
    } catch (const platform::VbError &error) {
        platform::ErrorState::set(error);
        return false;
    }
}

// The line's quantity less its delivered quantity, none counting as 0. On a MySQL server IIF is
// a stored function, called for every line at a cost of microseconds each, whose text result
// turns the difference into a DOUBLE; the server's own IFNULL and CAST give that same type, and
// the same number, as the delivered amount's decimal text read back as a DOUBLE is its CAST.
QString CantidadPendiente(platform::db::Dialect dialecto) {
    if (dialecto == platform::db::Dialect::MySql)
        return QStringLiteral("(pa.cantidad - IFNULL(CAST(pa.Entregado AS DOUBLE),0))");
    return QStringLiteral("(pa.cantidad - IIF(IsNull(pa.entregado),0,pa.Entregado))");
}

// The tables of the plain item query. The selection's conditions are all on the origins' headers:
// a MySQL server is told to read them first, then each one's lines by their origin and each line's
// product by its key. Left to itself right after lines were loaded in bulk, with its estimates not
// yet renewed, it starts from the few products and reads every line of every origin for each
// slice. The rows and their order are the query's own either way: each line meets one product and
// one header, and its Id orders it whole.
QString TablasPendientes(const Entrada &e, platform::db::Dialect dialecto) {
    if (dialecto == platform::db::Dialect::MySql)
        return QStringLiteral(" FROM ") + e.tablaOrigen + QStringLiteral(" STRAIGHT_JOIN ") +
               e.tablaOrigenArticulos + QStringLiteral(" STRAIGHT_JOIN productos p");
    return QStringLiteral(" FROM ") + e.tablaOrigenArticulos + QStringLiteral(" , productos p, ") +
           e.tablaOrigen;
}

}  // namespace

QString CondicionSeleccion(const Entrada &e) {
    if (e.optUno)
        return QStringLiteral(" AND pa.NroInterno=pre.NroInterno AND pa.NroInterno = ") +
               NroInternoElegido(e);
    return CondicionLote(e) + QStringLiteral(" GROUP BY pa.NroInterno");
}

QString ConsultaSeleccion(const Entrada &e) {
    return QStringLiteral("SELECT pa.Nrointerno from ") + e.tablaOrigenArticulos + QStringLiteral(", ") +
           e.tablaOrigen + QStringLiteral(" where 1=1 ") + CondicionSeleccion(e);
}

Seleccion Seleccionar(platform::db::Connection &principal, const Entrada &e) {
    Seleccion s;
    platform::db::Recordset rs;
    rs.open(ConsultaSeleccion(e), principal);
    const bool conCampo = ConCampoAdicional(e);
    bool habiaFilas = false;
    QStringList conCampoLista;
    for (; !rs.EOF_(); rs.moveNext()) {
        habiaFilas = true;
        const std::int32_t nro = platform::CLng(rs.field(0).value());
        if (conCampo && !LlevaCampo(principal, e, nro)) continue;
        s.NroInternosOrigen.push_back(nro);
        conCampoLista << Numero(nro);
    }
    if (e.optUno)
        s.CondicionOrigen =
            QStringLiteral(" AND pa.NroInterno=pre.NroInterno AND pre.NroInterno = ") + NroInternoElegido(e);
    else
        s.CondicionOrigen = CondicionLote(e);
    if (conCampo) {
        // The lines of origins without the field's value are not generated either.
        conCampoLista.removeDuplicates();
        if (conCampoLista.isEmpty()) {
            s.vaciaPorCampo = habiaFilas && !e.optUno;
            conCampoLista << QStringLiteral("-1");
        }
        s.CondicionOrigen +=
            QStringLiteral(" AND pre.NroInterno IN (") + conCampoLista.join(',') + QStringLiteral(")");
    }
    return s;
}

QString ConsultaItems(const Entrada &e, const QString &condicionOrigen, int n, int k,
                      platform::db::Dialect dialecto) {
    if (n <= 0) {
        return QStringLiteral(
                   " SELECT pre.presupuestoconiva,pa.DescuentoTexto, pa.Detalle, pre.Tipo, pre.Boca, "
                   "pre.DescuentoPorc,pre.descuentototal,pre.numero,pre.letra,p.Nombre,IdLista,IVA_Tipo,p."
                   "idproducto,"
                   "pa.Comision,pre.idvendedor,") +
               CantidadPendiente(dialecto) +
               QStringLiteral(
                   " as "
                   "CantidadTotal,pa.Precio, pa.Alic_Iva, pa.nrointerno, "
                   "pre.idcliente,pa.descuento,pa.id,p.numero as "
                   "CodProdPrincipal ") +
               TablasPendientes(e, dialecto) +
               QStringLiteral(" WHERE p.idproducto = pa.idproducto AND pa.nrointerno = pre.nrointerno ") +
               condicionOrigen + QStringLiteral(" ORDER BY pa.nrointerno, pa.id");
    }
    const QString N = Numero(n);
    return QStringLiteral(
               " SELECT pre.presupuestoconiva,pa.DescuentoTexto, pa.Detalle, pre.DescuentoPorc, "
               "iif(length(p.numero) > "
               "8,mid(p.Numero,9, length(p.numero)),'') as ultimoscracteres, "
               "pre.descuentototal,pre.numero,pre.letra,"
               "p.Nombre,pre.idvendedor,p.idproducto,IdLista, IVA_Tipo,pa.Comision,sum(pa.cantidad) as "
               "CantidadTotal,pa.Precio, pa.Alic_Iva, pa.nrointerno, "
               "pre.idcliente,pa.descuento,pa.id,cstr(left(p.numero,") +
           N + QStringLiteral(")) as CodProdPrincipal ") + QStringLiteral(" FROM ") + e.tablaOrigenArticulos +
           QStringLiteral(" , productos p, ") + e.tablaOrigen +
           QStringLiteral(
               " WHERE p.idproducto = pa.idproducto AND pa.nrointerno = pre.nrointerno AND pre.Anulada <> "
               "'S'  AND (pre.siguiente = '' or isnull(pre.siguiente)) ") +
           condicionOrigen + QStringLiteral(" AND pre.Empresa = ") + Numero(e.empresa) +
           QStringLiteral(" AND pre.Sucursal = ") + Numero(e.sucursal) + QStringLiteral(" ") +
           QStringLiteral(" GROUP BY IdLista,IVA_Tipo,left(p.Numero,") + N +
           QStringLiteral("),iif(length(p.numero) > ") + Numero(n + k) + QStringLiteral(",mid(p.Numero,") +
           Numero(n + k + 1) +
           QStringLiteral(
               ",length(p.numero)),''), pa.Alic_Iva,pre.idcliente,pa.descuento,pa.Precio,pa.Comision,"
               "pre.idvendedor,pre.DescuentoPorc") +
           QStringLiteral(" ORDER BY MIN(pa.nrointerno), MIN(pa.id)");
}

}  // namespace SeleccionOrigen
