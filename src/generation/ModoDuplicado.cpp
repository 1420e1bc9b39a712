/*
 * Turns each generated voucher into a single line whose price comes from its origin document.
 * Duplicar goes through the run's list, and for each voucher UnComprobante first finds the
 * company, origin, product and amount, then rewrites lines, header, cash and current account
 * inside one nested transaction. Failures travel as platform::VbError: leaving UnComprobante
 * undoes the unit, and Duplicar then shows the messages held meanwhile and goes on with the next
 * voucher. An error with an empty description means that the user has already been given the
 * reason.
 */
#include "generation/ModoDuplicado.h"

#include "common/basVornCommonDecimales.h"
#include "common/mMainTramvaleInterfaz.h"
#include "data/ConexionPrincipal.h"
#include "data/TransaccionAnidada.h"
#include "data/basFuncionesCompartidasValores.h"
#include "data/clsObjetoDB.h"
#include "generation/Corrida.h"
#include "generation/SqlCorrida.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/HeldDialogs.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "products/clsProductos.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "vouchers/TotalesComprobante.h"
#include "vouchers/basfnMontoComprobante.h"

#include <optional>

namespace ModoDuplicado {

namespace {

using platform::Currency;
using SqlCorrida::Numero;

// A statement of the voucher's unit: its failure, already shown, undoes the whole voucher.
void Ejecutar(const QString &sql) {
    // The empty description is a signal to Duplicar not to show a second message.
    if (!ObjetoDB().Execute(sql, true)) throw platform::VbError(0, QString());
}

// Tells two cases apart: nullopt when no row matches, and a Null variant when the row exists but
// its first field is Null.
std::optional<QVariant> Primero(const QString &sql) {
    platform::db::Recordset rs;
    rs.open(sql, data::ConexionPrincipalAbierta());
    if (rs.EOF_()) return std::nullopt;
    return rs.field(0).value();
}

// Null becomes -1, which the checks for values below 1 treat as missing.
std::int32_t EnteroONegativo(const QVariant &valor) {
    return valor.isNull() ? -1 : platform::CLng(valor);
}

// The subtotal 2 of the origin: its lines net of VAT, after the header's discount and surcharge.
Currency Subtotal2(std::int32_t origen, bool presupuesto) {
    // The result comes back through the neto reference; gravado is only there because the call
    // requires it.
    Currency gravado, neto;
    basfnMontoComprobante::fnMontoComprobante(origen, true, presupuesto, false, true, true, true, true,
                                              gravado, neto, false, true);
    return neto;
}

// With 200 and a percentage of 50 the result is 200 * 50 / 100 = 100. A percentage of zero, or one
// that NumericDefault replaces by 0, leaves the amount whole instead of making it zero.
Currency ConPorcentaje(Currency monto, const Entrada &e) {
    if (!e.aplicaPorcentaje) return monto;
    const Currency q = platform::CCur(basFuncionesCompartidas::NumericDefault(e.porcentaje, 0));
    if (q.isZero()) return monto;
    // Passing through the general format and back fixes the amount to the decimals of that format
    // before it is stored.
    return platform::CCur(platform::Format(monto * q / Currency(100), basVornCommon::FormatoGeneral()));
}

// All reads and refusals come before the transaction, so the early returns leave the voucher as it
// was generated. From the opening of the unit on, every failure has to leave by exception for the
// changes to be undone.
void UnComprobante(std::int32_t v, const Entrada &e, const QString &d) {
    const QString id = Numero(v);
    const auto empresa =
        Primero(QStringLiteral("SELECT Empresa FROM ") + d + QStringLiteral(" WHERE NroInterno = ") + id);
    // A voucher that is not in the table is passed over without a message.
    if (!empresa) return;
    const std::int32_t c = EnteroONegativo(*empresa);
    clsProductos productos;
    // The origin is found through its forward link: for origin type 1 and voucher 120 the row
    // sought in table d has Siguiente = 'F120'. That link must therefore be stored before this
    // step runs.
    const auto origen =
        Primero(QStringLiteral("SELECT NroInterno FROM ") + d + QStringLiteral(" WHERE Siguiente = ") +
                SqlCorrida::Texto(Prefijo(e.tipoOrigen) + id));
    const std::int32_t o = origen ? EnteroONegativo(*origen) : -1;
    if (o < 1) {
        mMainTramvale::MsgBoxTraducido(MensajeSinOrigen, platform::MsgStyle::Exclamation, QString());
        return;
    }
    // Val turns a text without a leading number into 0, so an unknown code ends in the check
    // below.
    const auto producto =
        static_cast<std::int32_t>(platform::Val(productos.ObtenerIdProductoXCodigo(e.codigoProducto, c)));
    if (producto < 1) {
        mMainTramvale::MsgBoxTraducido(MensajeSinProducto(e.codigoProducto), platform::MsgStyle::Exclamation,
                                       QString());
        return;
    }
    // Worked out before anything is modified, since the origin's amount does not depend on the
    // changes that follow.
    const Currency monto = ConPorcentaje(Subtotal2(o, e.destinoPresupuesto), e);
    const QString nombre = productos.ObtenerCampoEnProductosXIdProducto(producto, QStringLiteral("Nombre"));
    const QString gne = productos.ObtenerGNE(producto, 0);

    TransaccionAnidada unidad(data::ConexionPrincipalAbierta());
    platform::db::Recordset lineas;
    lineas.open(QStringLiteral("SELECT ID, IdProducto FROM ") + d +
                    QStringLiteral("_Articulos WHERE NroInterno=") + id,
                data::ConexionPrincipalAbierta());
    for (; !lineas.EOF_(); lineas.moveNext()) {
        const Currency alicuota =
            productos.ObtenerAlicIVA(EnteroONegativo(lineas.value(QStringLiteral("IdProducto"))), 0);
        Ejecutar(QStringLiteral("UPDATE ") + d + QStringLiteral("_Articulos SET Alic_IVA = ") +
                 SqlCorrida::Monto(alicuota) + QStringLiteral(" WHERE ID=") +
                 SqlCorrida::NumeroONulo(lineas.value(QStringLiteral("ID"))));
    }
    lineas.close();
    // The amount already includes the origin's discount and surcharge; values left in this header
    // would be applied to it a second time.
    Ejecutar(QStringLiteral("UPDATE ") + d +
             QStringLiteral(" SET DescuentoTotal=0, RecargoPorc=0, RecargoMonto=0, DescuentoPorc=0, "
                            "DescuentoMonto=0 WHERE NroInterno = ") +
             id);
    Ejecutar(QStringLiteral("DELETE FROM ") + d + QStringLiteral("_Articulos WHERE NroInterno = ") + id);
    // One text serves every statement below: with a quantity of 1, Precio and Importe are equal,
    // and cash and current account receive exactly the same figure.
    const QString importe = SqlCorrida::Monto(monto);
    Ejecutar(QStringLiteral("INSERT INTO ") + d +
             QStringLiteral("_Articulos (NroInterno, IdProducto, Detalle, GNE, Alic_IVA, Cantidad, Precio, "
                            "Importe) VALUES (") +
             id + QStringLiteral(", ") + Numero(producto) + QStringLiteral(", ") + SqlCorrida::Texto(nombre) +
             QStringLiteral(", ") + SqlCorrida::Texto(gne) + QStringLiteral(", 0, 1, ") + importe +
             QStringLiteral(", ") + importe + QStringLiteral(")"));
    // Only existing movements are changed: a voucher without a row in Caja, or in CtaCte below,
    // gets none added.
    Ejecutar(QStringLiteral("UPDATE Caja SET Ingresos = ") + importe + QStringLiteral(" WHERE IdFactura = ") +
             id);
    Ejecutar(QStringLiteral("UPDATE CtaCte SET Debe = ") + importe + QStringLiteral(" WHERE IdFactura = ") +
             id);
    // The stored totals follow the one line, and so do the cash and current account.
    if (!e.destinoPresupuesto && !vouchers::GrabarTotales(v)) throw platform::VbError(0, QString());
    // Reached only when every statement and the totals succeeded; an exception before this point
    // destroys the unit unconfirmed.
    unidad.confirmar();
}

}  // namespace

QString MensajeSinProducto(const QString &codigo) {
    return QStringLiteral("No se encuentra el producto ") + codigo +
           QStringLiteral(" y es necesario para duplicar el comprobante. Carguelo y vuelva a intentar.");
}

// For any other type the link searched for is the bare voucher number.
QString Prefijo(std::int32_t tipoOrigen) {
    switch (tipoOrigen) {
        case 1:
            return QStringLiteral("F");
        case 11:
            return QStringLiteral("R");
        case 13:
            return QStringLiteral("P");
        case 10:
            return QStringLiteral("C");
        default:
            return QString();
    }
}

void Duplicar(const std::vector<std::int32_t> &generados, const Entrada &entrada) {
    const QString d =
        entrada.destinoPresupuesto ? QStringLiteral("Presupuestos") : QStringLiteral("Facturas");
    // Entry 0 is skipped, and each voucher has its own unit and its own held messages, so a failed
    // one does not affect those already done.
    for (std::size_t i = 1; i < generados.size(); ++i) {
        // A statement's failure is told once the voucher's unit is undone, not while it holds the
        // database.
        platform::HeldDialogs retenidos;
        try {
            UnComprobante(generados[i], entrada, d);
            retenidos.release();
        } catch (const platform::VbError &error) {
            // By the time this handler runs, unwinding has destroyed the unit inside
            // UnComprobante, so the database is no longer held while the user reads.
            retenidos.release();
            // A statement's own failure was told already; a read's is told here.
            if (!error.description().isEmpty()) {
                platform::ErrorState::set(error);
                platform::Dialogs().messageBox(error.description(), platform::MsgStyle::Exclamation,
                                               QString());
            }
        }
    }
}

}  // namespace ModoDuplicado

// The flag of destination row 0 alone chooses the table, Presupuestos or Facturas, for the whole
// list.
void Corrida::ModoDuplicado() {
    ModoDuplicado::Entrada e;
    e.destinoPresupuesto = m_estado.blnDestinoPresupuesto[0];
    e.tipoOrigen = m_valores.cboTipoComp;
    e.codigoProducto = m_valores.CodigoProductoUnSoloItem;
    e.aplicaPorcentaje = m_valores.chkDuplicaComp_Porc;
    e.porcentaje = m_valores.ibxDuplicaComp_Porc;
    ModoDuplicado::Duplicar(m_estado.NroInternosGenerados, e);
}
