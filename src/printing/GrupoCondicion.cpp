// The customer's usual carrier, the order and delivery-note references and the sale condition.
#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "data/basFuncionesCompartidasADO.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Conversions.h"
#include "printing/CamposImpresion.h"
#include "printing/GruposCampos.h"
#include "printing/clsImpresion.h"
#include "session/EstadoSesion.h"

#include <optional>

using campos::proteger;
using campos::valor;
using platform::db::Recordset;

namespace {

// Values of the voucher's condicion column that have a text of their own; the last one counts only
// while the module below is active.
constexpr int kContado = 0, kCuentaCorriente = 2, kDebitoAutomatico = 3;
// Index into the session's ModulosActivos.
constexpr int kModuloClienteEspecial = 62;

platform::db::Connection &conexion() {
    return *mMainTramvale::Sesion().ConexionPrincipal;
}

// Prefers the carrier list the caller supplies, which saves a query per voucher. Otherwise it
// opens its own; propia owns that one until the function returns, while lista only points at
// whichever is in use.
void imprimirTransportista(ContextoImpresion &ctx) {
    std::unique_ptr<Recordset> propia;
    Recordset *lista = ctx.parametros.transportistas;
    if (!lista) {
        propia = std::make_unique<Recordset>();
        propia->open(
            QStringLiteral("SELECT * FROM Transportistas") + QStringLiteral(" ORDER BY IdTransportista"),
            conexion());
        lista = propia.get();
    }
    // A customer without a carrier searches for id 0.
    const QString criterio = QStringLiteral("IdTransportista = ") + valor(*ctx.cliente, "IdTransportista", 0);
    // The search leaves the list on the row it finds, and the four fields are read from there, so
    // a list supplied by the caller changes its current row. Without a match none of them prints.
    if (!basFuncionesCompartidasADO::BuscarRegistro(lista, criterio)) return;
    clsImpresion &m = ctx.motor;
    m.ImprimirCampo(QStringLiteral("TRANSPORTISTA_NOMBRE"), valor(*lista, "Nombre"));
    m.ImprimirCampo(QStringLiteral("TRANSPORTISTA_DOMICILIO"), valor(*lista, "Domicilio"));
    // A missing CUIT prints as its empty mask, dashes included.
    m.ImprimirCampo(QStringLiteral("TRANSPORTISTA_CUIT"),
                    valor(*lista, "CUIT", QStringLiteral("  -        - ")));
    m.ImprimirCampo(QStringLiteral("TRANSPORTISTA_TELEFONO"), valor(*lista, "TELEFONO"));
}

// The first value of a one-column query; empty optional when it has no row.
std::optional<QString> primero(const QString &sql) {
    Recordset rs;
    rs.open(sql, conexion(), platform::db::CursorType::ForwardOnly, platform::db::LockType::ReadOnly);
    // No row and a Null value differ: the first gives an empty optional, the second an empty text
    // inside a filled one.
    if (rs.EOF_()) return std::nullopt;
    return basFuncionesCompartidas::NullDefault(rs.field(0).value(), QString());
}

// "Débito Automático " and the card of the voucher's payment; nothing when a link is missing.
std::optional<QString> textoTarjeta(ContextoImpresion &ctx) {
    // Follows the voucher to its payment, the payment to a card code and the code to the card's
    // name. Each query takes the first row it returns, with no order asked for, so with several
    // payments the database decides which one counts.
    const auto cobro =
        primero(QStringLiteral("select IdCobroPago from CobrosPagos_Detalles where IdFactura=") +
                consultas::numero(ctx.nroInterno));
    if (!cobro) return std::nullopt;
    // Val turns the id text back into a number; a Null id arrives here as empty text and searches
    // for 0.
    const auto tarjeta =
        primero(QStringLiteral("Select TarjCodigo from RegistroTarjetasCredito where IdCobroPago=") +
                consultas::numero(static_cast<long long>(platform::Val(*cobro))));
    if (!tarjeta) return std::nullopt;
    const auto nombre = primero(QStringLiteral("select Nombre from Tarjetas where IdTarjeta=") +
                                consultas::numero(static_cast<long long>(platform::Val(*tarjeta))));
    if (!nombre) return std::nullopt;
    return QStringLiteral("Débito Automático ") + *nombre;
}

// Prints the condition in words and, for cash and current account, an X in that condition's own
// box. The words go first because ImprimirCampo moves to the position of another item.
void imprimirCondicion(ContextoImpresion &ctx) {
    clsImpresion &m = ctx.motor;
    m.PosicionarCampo(QStringLiteral("CONDICIONVENTA"));
    const int condicion = static_cast<int>(platform::Val(valor(ctx, "condicion", 0)));
    QString texto;
    if (condicion == kContado) {
        texto = QStringLiteral("Contado");
        m.ImprimirValor(texto, 0, true);
        m.ImprimirCampo(QStringLiteral("CONTADO"), QStringLiteral("X"), 0, false);
    } else if (condicion == kCuentaCorriente) {
        texto = QStringLiteral("Cuenta Corriente");
        m.ImprimirValor(texto, 0, true);
        m.ImprimirCampo(QStringLiteral("CTACTE"), QStringLiteral("X"), 0, false);
    } else if (mMainTramvale::Sesion().ModulosActivos[kModuloClienteEspecial] &&
               condicion == kDebitoAutomatico) {
        const auto tarjeta = textoTarjeta(ctx);
        // With a broken link nothing prints, not even the label, although the item is already
        // positioned.
        if (!tarjeta) return;
        texto = *tarjeta;
        m.ImprimirValor(texto, 0, true);
    } else {
        // Another condition, or 3 without the module, has no words: texto is still empty and only
        // the item's label can appear.
        m.ImprimirValor(texto, 0, true);
    }
}

}  // namespace

// The carrier needs the customer's row left by GrupoCliente; the references and the sale condition
// come from the voucher and print without it.
void GrupoTransporteYCondicion(ContextoImpresion &ctx) {
    if (ctx.clienteEncontrado && ctx.cliente) proteger([&] { imprimirTransportista(ctx); });
    const auto referencia = [&](const char *clave, const char *columna) {
        proteger([&] {
            const QString texto = valor(ctx, columna);
            // An empty reference skips the field altogether, so its label does not stand alone on
            // the paper.
            if (!texto.isEmpty()) ctx.motor.ImprimirCampo(QLatin1String(clave), texto);
        });
    };
    referencia("ORDEN_COMPRA", "OCompra");
    referencia("REMITO", "REMITO");
    proteger([&] { imprimirCondicion(ctx); });
}
