// The customer, seller and addresses of the voucher, from the customer's row; nothing when the
// customer does not exist.
#include "common/ConsultasComunes.h"
#include "common/basVornCommonTablas.h"
#include "data/basFuncionesCompartidasADO.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "printing/CamposImpresion.h"
#include "printing/GruposCampos.h"
#include "printing/clsImpresion.h"
#include "session/EstadoSesion.h"
#include "vouchers/clsDescargarCantDeComprobante.h"

using campos::proteger;
using campos::valor;
using platform::db::Recordset;

namespace {

// The keys run from CLIENTE_CAMPO_ADICIONAL1 to CLIENTE_CAMPO_ADICIONAL10.
constexpr int kCamposAdicionales = 10;
// Extra codes of the layout item: the first makes DOMCLI carry city and postal code, the second
// puts CPCLI in parentheses.
constexpr int kDomicilioCompleto = 101;
constexpr int kCodigoPostalEntreParentesis = 102;

// The session's main connection is dereferenced as it is, so it must exist before this group
// prints.
platform::db::Connection &conexion() {
    return *mMainTramvale::Sesion().ConexionPrincipal;
}

// The value of the customer additional field that the item's label names; no label of its own.
void imprimirCampoAdicional(ContextoImpresion &ctx, int n, std::int32_t idCliente) {
    const QString clave = QStringLiteral("CLIENTE_CAMPO_ADICIONAL") + QString::number(n);
    clsImpresion &m = ctx.motor;
    m.PosicionarCampo(clave);
    // For these items the label is the name of a customer field, not text for the paper. It is
    // cleared after the positioning has filled it, because ImprimirValor below is called with the
    // label switched on.
    m.EtiquetaCampo.clear();
    // The label is read again straight from the layout's item, by layout, company and branch
    // condition, key and current copy. A change to how items are filtered must reach this query
    // too.
    Recordset item;
    item.open(QStringLiteral("SELECT Etiqueta FROM ComprobantesItems WHERE NroInterno = ") +
                  consultas::numero(ctx.nroDiseno) + QStringLiteral(" AND ") + m.FiltroEmpresaDiseno +
                  QStringLiteral(" AND Descripcion = '") + clave + QStringLiteral("' AND CopiaCampo = ") +
                  consultas::numero(ctx.copiaActual),
              conexion());
    // Without an item row, or without a label in it, the name looked up is a single space.
    QString nombre = item.EOF_() ? QStringLiteral(" ") : valor(item, "Etiqueta", QStringLiteral(" "));
    QString texto =
        basVornCommon::ValorComodinPorNombre(nombre, QStringLiteral("CLIENTES"), idCliente, 0).trimmed();
    m.ImprimirValor(texto, 0, true);
}

// The column name goes into the SQL as it stands, so callers pass fixed names only. A seller id
// without a row gives an empty text, and the field is still printed with it.
QString vendedor(ContextoImpresion &ctx, const char *columna) {
    const QVariant id = ctx.comprobante.value(QStringLiteral("IdVendedor"));
    // Raised before the query is built, since a Null id would leave the condition without a value.
    if (id.isNull()) throw platform::VbError(3075, QStringLiteral("Falta el vendedor del comprobante"));
    Recordset rs;
    rs.open(QStringLiteral("SELECT ") + QLatin1String(columna) +
                QStringLiteral(" FROM Vendedores where idvendedor = ") +
                consultas::numero(platform::CLng(id)),
            conexion());
    return rs.EOF_() ? QString() : valor(rs, columna);
}

// The chained voucher's text comes back through the comprobante argument; tabla and nro are filled
// by the same call and dropped. GrupoCliente passes 2 for ANTERIOR and 1 for SIGUIENTE.
QString encadenados(ContextoImpresion &ctx, std::int32_t tipo) {
    clsDescargarCantDeComprobante descarga;
    QString comprobante, tabla;
    std::int32_t nro = 0;
    descarga.SiguienteAnterior(tipo, ctx.nroInterno, QStringLiteral("Facturas"), comprobante, false, tabla,
                               nro, true);
    return comprobante;
}

void imprimirDomicilioEntrega(ContextoImpresion &ctx) {
    Recordset rs;
    rs.open(QStringLiteral("SELECT Domicilio FROM DomiciliosEntrega WHERE NroInterno = ") +
                consultas::numero(ctx.nroInterno) + QStringLiteral(" AND Tabla = 'F'"),
            conexion());
    // Without a delivery address the item is not even positioned, so its label does not print
    // either.
    if (rs.EOF_()) return;
    std::int32_t extra = 0;
    std::int16_t decimales = 0, maximo = 0;
    ctx.motor.BuscaXY(QStringLiteral("DOMICILIO_ENTREGA"), extra, static_cast<std::int16_t>(ctx.copiaActual),
                      decimales, maximo);
    // BuscaXY leaves the label in EtiquetaXY. It is joined to the address here, which is why
    // ImprimirValor is called with the label switched off.
    QString texto = (ctx.motor.EtiquetaXY + valor(rs, "Domicilio")).trimmed();
    ctx.motor.ImprimirValor(texto, 0, false);
}

// One lookup by Codigo, used for the province name and for the VAT kind.
QString buscarNombre(const QString &tabla, const QString &codigo, const QString &columna) {
    return basVornCommon::ObtenerValorCampo(tabla, QStringLiteral("Codigo"), codigo, columna, -99, -99,
                                            QString(), QString());
}

}  // namespace

// Loads the customer and leaves it in the context for the carrier lookup of
// GrupoTransporteYCondicion, so this group has to run before that one.
void GrupoCliente(ContextoImpresion &ctx) {
    auto cliente = std::make_shared<Recordset>();
    proteger([&] {
        cliente->open(QStringLiteral("SELECT * FROM Clientes WHERE IdCliente = ") +
                          consultas::numero(platform::CLng(valor(ctx, "IdCliente", 0))),
                      conexion(), platform::db::CursorType::Static);
    });
    // The recordset is shared through the context even when it holds no row; a reader must check
    // clienteEncontrado before taking fields from it.
    ctx.cliente = cliente;
    ctx.clienteEncontrado = !basFuncionesCompartidasADO::RecordsetVacio(cliente.get());
    if (!ctx.clienteEncontrado) return;
    Recordset &c = *cliente;
    clsImpresion &m = ctx.motor;
    const std::int32_t idCliente = platform::CLng(valor(ctx, "IdCliente", 0));
    for (int n = 1; n <= kCamposAdicionales; ++n)
        proteger([&] { imprimirCampoAdicional(ctx, n, idCliente); });
    // Shorthand for a field that is one customer column printed unchanged, each in its own
    // proteger call.
    const auto columna = [&](const char *clave, const char *col) {
        proteger([&] { m.ImprimirCampo(QLatin1String(clave), valor(c, col)); });
    };
    columna("CODCLI", "Numero");
    columna("NOMCLI", "Nombre");
    columna("CLIENTE_DOMICILIO_DEPOSITO", "DomicilioDeposito");
    columna("CLIENTE_HORARIO_DEPOSITO", "HorarioDeposito");
    columna("CLIENTE_TELEFONO_DEPOSITO", "TelefonoDeposito");
    columna("CLIENTE_TELEFONO", "TELEFONO");
    columna("CLIENTE_EMAIL", "Mail");
    columna("CLIENTE_WEB", "WEB");
    proteger([&] { m.ImprimirCampo(QStringLiteral("VENDEDOR_CODIGO"), vendedor(ctx, "Numero")); });
    proteger([&] { m.ImprimirCampo(QStringLiteral("VENDEDOR_NOMBRE"), vendedor(ctx, "Nombre")); });
    proteger([&] { m.ImprimirCampo(QStringLiteral("ANTERIOR"), encadenados(ctx, 2)); });
    proteger([&] { m.ImprimirCampo(QStringLiteral("SIGUIENTE"), encadenados(ctx, 1)); });
    proteger([&] {
        m.PosicionarCampo(QStringLiteral("DOMCLI"));
        QString texto = valor(c, "Domicilio");
        // ExtraCampo is that of the item just positioned. With the full-address code, "Mitre 100",
        // "Rosario" and "2000" print as "Mitre 100 - Rosario (2000)".
        if (m.ExtraCampo == kDomicilioCompleto)
            texto += QStringLiteral(" - ") + valor(c, "Localidad") + QStringLiteral(" (") + valor(c, "CP") +
                     QLatin1Char(')');
        m.ImprimirValor(texto, 0, true);
    });
    proteger([&] { imprimirDomicilioEntrega(ctx); });
    columna("LOCCLI", "Localidad");
    proteger([&] {
        m.ImprimirCampo(
            QStringLiteral("CLIENTE_PROVINCIA"),
            buscarNombre(QStringLiteral("Provincias"), valor(c, "Provincia"), QStringLiteral("Nombre")));
    });
    // Read once for two fields: the name of the VAT kind and the choice between the INSCRIPTO and
    // NOINSCRIPTO boxes.
    const QString ivaTipo = valor(c, "IVA_Tipo", 0);
    proteger([&] {
        m.ImprimirCampo(QStringLiteral("IVACLI"),
                        buscarNombre(QStringLiteral("xTipoIva"), ivaTipo, QStringLiteral("TipoIva")));
    });
    proteger([&] {
        m.PosicionarCampo(QStringLiteral("CPCLI"));
        QString texto = valor(c, "CP");
        // With its code on the item, 2000 prints as "(2000)"; otherwise the bare value goes out.
        if (m.ExtraCampo == kCodigoPostalEntreParentesis) texto = QLatin1Char('(') + texto + QLatin1Char(')');
        m.ImprimirValor(texto, 0, true);
    });
    proteger([&] {
        // Exactly one of the two boxes gets the X. Val gives 0 for empty or non-numeric text, so
        // such a kind marks INSCRIPTO, as 0 does.
        m.ImprimirCampo(
            platform::Val(ivaTipo) == 0 ? QStringLiteral("INSCRIPTO") : QStringLiteral("NOINSCRIPTO"),
            QStringLiteral("X"), 0, false);
    });
    columna("CUITCLI", "CUIT");
}
