// The cost model and the suggested sale price of clsProductos.
#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidasADOPorcentajes.h"
#include "common/basVornCommonCotizacion.h"
#include "common/fnGeneralesADO.h"
#include "common/fnGeneralesImportes.h"
#include "common/mMainTramvaleProveedores.h"
#include "data/basFuncionesCompartidasValores.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "products/PorcentajeDe.h"
#include "products/clsProductos.h"
#include "session/EstadoSesion.h"
#include "session/mMainTramvaleIni.h"

#include <QCoreApplication>

using basFuncionesCompartidas::NullDefault;
using consultas::Consulta;
using consultas::numero;
using platform::Currency;
namespace SqlQuote = platform::db::SqlQuote;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The prefix is placed before both column names and must bring its own dot: "pii." gives
// pii.IdProducto = 7 AND pii.IdCombinacion = 0. An empty one suits a statement on a single table.
QString porProductoYCombinacion(const QString &prefijo, std::int32_t IdProducto, std::int32_t IdCombinacion) {
    return prefijo + QStringLiteral("IdProducto = ") + numero(IdProducto) + QStringLiteral(" AND ") +
           prefijo + QStringLiteral("IdCombinacion = ") + numero(IdCombinacion);
}

// Percentages joined by "+" as one discount percentage.
Currency encadenado(const QString &texto) {
    // A text such as 10+5 is accepted here, while numeroSimple rejects it, so the choice between
    // the two decides which tax texts a calculation can take.
    return Currency::fromDouble(basFuncionesCompartidasADO::PorcentajeEncadenado(texto, false));
}

// A plain number in the regional form; a chain such as 10+5 is a type mismatch.
Currency numeroSimple(const QString &texto) {
    return platform::CCur(texto);
}

// Only an exact capital "S" counts as yes; any other stored text turns the option off.
bool opcionSi(const char *clave, const char *porDefecto) {
    return mMainTramvale::LeerIniServidor(QLatin1String(clave), QLatin1String(porDefecto)) ==
           QLatin1String("S");
}

// The combination's internal taxes, in the order of their ids.
QString sentenciaImpuestos(const char *columnas, std::int32_t IdProducto, std::int32_t IdCombinacion) {
    // The column list goes into the statement as it stands, so callers pass fixed text with the
    // ii. prefix. The order matters to the result: on a cost of 100, a 10% tax followed by an
    // amount of 5 gives 115, the reverse gives 115.50.
    return QStringLiteral("SELECT ") + QLatin1String(columnas) +
           QStringLiteral(" FROM ImpuestosInternos ii, ProductosImpuestosInternos pii WHERE ") +
           porProductoYCombinacion(QStringLiteral("pii."), IdProducto, IdCombinacion) +
           QStringLiteral(" AND ii.IdImpuestoInterno = pii.IdImpuestoInterno ORDER BY pii.IdImpuestoInterno");
}

// The supplier's usual discount as one percentage, when the supplier exists.
std::optional<Currency> descuentoHabitual(long proveedor) {
    const auto descuento = consultas::primerValor(
        QStringLiteral("SELECT DescuentoHabitual FROM Clientes WHERE IdCliente=") + numero(proveedor));
    // No supplier row gives nullopt, which leaves the caller's bonus alone; a Null discount on an
    // existing supplier gives 0 and still replaces it.
    if (!descuento) return std::nullopt;
    return encadenado(NullDefault(*descuento, QStringLiteral("0")));
}

// The bonus of kind "P" is a percentage of the cost, any other kind an amount off it.
Currency menosBonificacion(Currency costo, Currency bonificacion, const QString &tipo) {
    // An empty kind is treated as an amount. With a cost of 200 and a bonus of 10, "P" gives 180
    // and the rest 190.
    return tipo == QLatin1String("P") ? costo - PorcentajeDe(costo, bonificacion) : costo - bonificacion;
}

// Taxes not cascaded: a percentage is taken on the base its CalculaSobre names, and what they add is
// summed apart and added at the end; amounts go into the running cost at once.
Currency impuestosSinCascada(Consulta &impuestos, Currency costo) {
    // Example with a cost of 100: 10% on "-99" sets 10 apart; an amount of 5 raises the running
    // cost to 105; 10% on "-98" takes 11.50 from 115; the result is 105 + 21.50 = 126.50.
    Currency acumulado;
    for (auto &rs = impuestos.rs(); !impuestos.vacia() && !rs.EOF_(); rs.moveNext()) {
        const QString valor = NullDefault(rs.value(QStringLiteral("Impuesto")), QStringLiteral("0"));
        if (NullDefault(rs.value(QStringLiteral("MoP")), QString()).toUpper() == QLatin1String("M")) {
            // The amount enlarges the base of the percentages that come after it, but not of those
            // already taken, so the row order counts even without cascade.
            costo += numeroSimple(valor);
            continue;
        }
        // The base is looked up by the tax's code. No match and a Null CalculaSobre both end as a
        // percentage of the running cost, but only the first accepts a chained percentage.
        const auto base = consultas::primerValor(
            QStringLiteral("SELECT CalculaSobre FROM ImpuestosInternos WHERE Codigo=") +
            SqlQuote::text(NullDefault(rs.value(QStringLiteral("Codigo")), QString())));
        if (!base) {
            acumulado += PorcentajeDe(costo, encadenado(valor));
            continue;
        }
        const QString sobre = NullDefault(*base, QString());
        // Percentage of the running cost alone, leaving out what earlier percentages set apart. A
        // value of "-" adds nothing and is skipped before it reaches the number conversion.
        if (sobre == QLatin1String("-99")) {
            if (valor != QLatin1String("-")) acumulado += PorcentajeDe(costo, numeroSimple(valor));
        } else if (sobre == QLatin1String("-98")) {
            // The base includes the percentages set apart so far, so this tax depends on its
            // position among the rows.
            acumulado += PorcentajeDe(costo + acumulado, numeroSimple(valor));
        } else if (sobre.isEmpty()) {
            acumulado += PorcentajeDe(costo, numeroSimple(valor));
        } else {
            // A percentage of another tax.
            Consulta otro(
                QStringLiteral("SELECT Impuesto, MoP FROM ImpuestosInternos WHERE idImpuestoInterno=") +
                numero(platform::CInt(sobre)));
            // When the tax referred to does not exist, the percentage falls back to the running
            // cost instead of being dropped.
            if (otro.vacia()) {
                acumulado += PorcentajeDe(costo, encadenado(valor));
                continue;
            }
            if (valor == QLatin1String("-")) continue;
            const QString tipoOtro = NullDefault(otro.valor(QStringLiteral("MoP")), QString());
            const QString impuestoOtro =
                NullDefault(otro.valor(QStringLiteral("Impuesto")), QStringLiteral("0"));
            // A percentage of what the other tax would add: with a cost of 200, a value of 10 and
            // another tax of 20%, it adds 10% of 40, which is 4. Against another tax of kind "M"
            // the cost plays no part: 10% of an amount of 50 adds 5. A kind that is neither exact
            // letter adds nothing.
            if (tipoOtro == QLatin1String("P"))
                acumulado += costo * encadenado(valor) *
                             Currency::fromDouble(encadenado(impuestoOtro).toDouble() / 100.0) / 100.0;
            else if (tipoOtro == QLatin1String("M"))
                acumulado += PorcentajeDe(numeroSimple(impuestoOtro), encadenado(valor));
        }
    }
    return costo + acumulado;
}

// The message of a member that gives 0 on a failure: the description, in the program's own box.
Currency fallo(const platform::VbError &e, const QString &consejo = QString()) {
    // The 0 returned looks the same as a real cost of 0, so the error is also recorded in
    // ErrorState. The advice is joined straight to the description and must bring its own line
    // breaks.
    platform::ErrorState::set(e);
    consultas::RestaurarPuntero();
    platform::Dialogs().messageBox(e.description() + consejo, platform::MsgStyle::Exclamation,
                                   QCoreApplication::applicationName());
    return Currency();
}

}  // namespace

// The steps run in a fixed order: cost base, internal taxes, bonus, VAT form. Because the bonus
// comes after the taxes it reduces them too: 100 plus an amount of 5, less 10%, gives 94.50, not
// 95.
Currency clsProductos::ObtenerCostoReal(std::int32_t IdProducto, std::int32_t IdCombinacion,
                                        const QString &Mostrar) {
    try {
        Consulta combinacion(
            QStringLiteral("SELECT IvaCompras, ProveedorCalculo, PrecioCostoEstandar, CostoPPP, "
                           "PrecioUltimaCompra, PrecioUltimaCompraIvaIncluido FROM "
                           "ProductosCombinacionesCabecera WHERE ") +
            porProductoYCombinacion(QString(), IdProducto, IdCombinacion));
        Consulta impuestos(
            sentenciaImpuestos("ii.Codigo, ii.Impuesto, ii.MoP, ii.CalculaSobre", IdProducto, IdCombinacion));
        const QString base = fnGeneralesADO::GetOption(QStringLiteral("CostoCalculadoPor"), -1, -1);
        // Any option value other than "1" or "2" selects the standard cost.
        const QString columna = base == QLatin1String("1")   ? QStringLiteral("CostoPPP")
                                : base == QLatin1String("2") ? QStringLiteral("PrecioUltimaCompra")
                                                             : QStringLiteral("PrecioCostoEstandar");
        Currency costo = consultas::monedaDe(combinacion.valor(columna), QStringLiteral("0"));

        // A Null flag counts as VAT included. The same flag steers the VAT step below whichever
        // cost base was chosen.
        const QString ivaIncluido = NullDefault(
            combinacion.valor(QStringLiteral("PrecioUltimaCompraIvaIncluido")), QStringLiteral("S"));
        const auto alicuota = consultas::primerValor(
            QStringLiteral("SELECT Alicuota FROM Impuestos WHERE Numero = ") +
            SqlQuote::text(NullDefault(combinacion.valor(QStringLiteral("IvaCompras")), QString())));
        // A combination whose purchase VAT matches no row in Impuestos works with a rate of 0.
        const Currency tasa = alicuota ? consultas::monedaDe(*alicuota, QStringLiteral("0")) : Currency();

        const long proveedor =
            consultas::enteroDe(combinacion.valor(QStringLiteral("ProveedorCalculo")), QStringLiteral("-1"));
        QString codigo, tipo, aMostrar;
        Currency costoEstandar, bonificacion;
        std::int32_t moneda = 0;
        // Without supplier data the bonus and its kind are reset, so nothing left in the output
        // arguments is used. The zero bonus then lets the supplier's usual discount apply below,
        // even though the product has no link.
        if (!mMainTramvale::DatosProductoProveedor(proveedor, IdProducto, IdCombinacion, codigo,
                                                   costoEstandar, moneda, bonificacion, tipo, aMostrar)) {
            bonificacion = Currency();
            tipo.clear();
        }

        // In cascade each percentage falls on the cost already raised by the earlier taxes: 100
        // with 10% and 5% gives 115.50, against 115 when both are taken on the plain cost. A
        // chained percentage is a type mismatch here, and the method then ends in fallo.
        if (opcionSi("CalcularImpuestosEnCascada", "S")) {
            for (auto &rs = impuestos.rs(); !impuestos.vacia() && !rs.EOF_(); rs.moveNext()) {
                const Currency valor =
                    numeroSimple(NullDefault(rs.value(QStringLiteral("Impuesto")), QStringLiteral("0")));
                if (NullDefault(rs.value(QStringLiteral("MoP")), QString()).toUpper() == QLatin1String("M"))
                    costo += valor;
                else
                    costo += PorcentajeDe(costo, valor);
            }
        } else {
            costo = impuestosSinCascada(impuestos, costo);
        }

        if (bonificacion == Currency(0) && opcionSi("BonificacionHabitualSiDescuentoProductoEsCero", "S")) {
            if (const auto habitual = descuentoHabitual(proveedor)) {
                bonificacion = *habitual;
                // The usual discount is a percentage, so the kind has to change with it; under a
                // link of kind "M", a 10 would otherwise be taken off as an amount.
                tipo = QStringLiteral("P");
            }
        }
        costo = menosBonificacion(costo, bonificacion, tipo);

        // VAT is added or removed only when the form asked for differs from the stored one; any
        // other Mostrar leaves the cost as it is.
        if (Mostrar == QLatin1String("CON IVA") && ivaIncluido == QLatin1String("N"))
            costo = fnGenerales::ImporteConIVA(costo, tasa);
        else if (Mostrar == QLatin1String("SIN IVA") && ivaIncluido == QLatin1String("S"))
            costo = fnGenerales::ImporteSinIVA(costo, tasa);
        return costo;
    } catch (const platform::VbError &e) {
        return fallo(e);
    }
}

// Works on the supplier's own link only: unlike ObtenerCostoReal and PrecioSugeridoVenta, it adds
// no internal taxes and never falls back to the supplier's usual discount.
Currency clsProductos::ObtenerCostoConDescuento(std::int32_t IdProducto, std::int32_t IdCombinacion,
                                                std::int32_t IdProveedor, bool ConvertirAMonedaCorriente) {
    try {
        const auto &sesion = mMainTramvale::Sesion();
        Consulta enlace(
            QStringLiteral(
                "SELECT CostoEstandar, Moneda, Bonificacion, MoP FROM ProductosProveedores WHERE ") +
            porProductoYCombinacion(QString(), IdProducto, IdCombinacion) +
            QStringLiteral(" AND IdCliente = ") + numero(IdProveedor));
        if (enlace.vacia()) return Currency();
        Currency costo =
            consultas::monedaDe(enlace.valor(QStringLiteral("CostoEstandar")), QStringLiteral("0"));
        const Currency bonificacion =
            consultas::monedaDe(enlace.valor(QStringLiteral("Bonificacion")), QStringLiteral("0"));
        const QString tipo = NullDefault(enlace.valor(QStringLiteral("MoP")), QStringLiteral("P"));
        // A Null currency is taken as the current one, so such a cost is not converted.
        std::int32_t moneda = consultas::enteroDe(enlace.valor(QStringLiteral("Moneda")),
                                                  QString::number(sesion.MonedaCorrienteActual));
        // Here every kind except "M" is a percentage, whereas menosBonificacion treats every kind
        // except "P" as an amount. The two are not interchangeable for a link with some other
        // kind.
        costo = tipo == QLatin1String("M") ? costo - bonificacion : costo - PorcentajeDe(costo, bonificacion);
        if (ConvertirAMonedaCorriente && moneda != sesion.MonedaCorrienteActual) {
            QDateTime hoy(platform::Clock::today(), QTime(0, 0));
            const Currency cotizacion = basVornCommon::CotizacionDelDia(moneda, hoy);
            // A rate that is not above zero is replaced by 1, which keeps the figure unchanged:
            // 12.50 at a rate of 3 becomes 37.50, at a rate of 0 it stays 12.50.
            costo = platform::roundHalfEven(costo * (cotizacion > Currency(0) ? cotizacion : Currency(1)), 4);
        }
        return costo;
    } catch (const platform::VbError &e) {
        return fallo(e);
    }
}

// Example: a base of 100 with a 10% tax is 110, less a 10% bonus is 99, which goes to
// curCostoReal; a 20% margin adds 19.80 and a 10% surcharge on the cost 9.90, so the price is
// 128.70 before rounding.
Currency clsProductos::PrecioSugeridoVenta(std::int32_t IdProducto, std::int32_t IdCombinacion,
                                           std::int16_t intCostoCalculadoPor, Currency &curCostoReal) {
    try {
        Consulta combinacion(
            QStringLiteral("SELECT PrecioCostoEstandar, CostoCalculadoMoneda, CostoPPP, "
                           "PrecioUltimaCompra, Ganancia, ProveedorCalculo, DescuentoRecargo, "
                           "DescuentoRecargoPorcentaje FROM ProductosCombinacionesCabecera WHERE ") +
            porProductoYCombinacion(QString(), IdProducto, IdCombinacion));
        Consulta impuestos(sentenciaImpuestos("ii.Impuesto, ii.MoP", IdProducto, IdCombinacion));
        const bool existe = !combinacion.vacia();

        // Costs are taken in whatever currency they are stored.
        static const char *const bases[] = {"PrecioCostoEstandar", "CostoPPP", "PrecioUltimaCompra"};
        Currency costo;
        // The check also keeps the index inside bases. Any other choice starts from a cost of 0,
        // to which tax amounts are still added.
        if (intCostoCalculadoPor >= 0 && intCostoCalculadoPor <= 2)
            costo = consultas::monedaDe(combinacion.valor(QLatin1String(bases[intCostoCalculadoPor])),
                                        QStringLiteral("0"));

        // Always in cascade; the kinds compare exactly.
        for (auto &rs = impuestos.rs(); !impuestos.vacia() && !rs.EOF_(); rs.moveNext()) {
            const QString valor = NullDefault(rs.value(QStringLiteral("Impuesto")), QStringLiteral("0"));
            const QString tipo = NullDefault(rs.value(QStringLiteral("MoP")), QString());
            // A kind other than these two exact letters adds nothing, while ObtenerCostoReal
            // ignores case and treats the rest as percentages. Chained percentages are accepted
            // here.
            if (tipo == QLatin1String("M"))
                costo += numeroSimple(valor);
            else if (tipo == QLatin1String("P"))
                costo += PorcentajeDe(costo, encadenado(valor));
        }

        const QVariant proveedor =
            existe ? combinacion.valor(QStringLiteral("ProveedorCalculo")) : QVariant();
        // Without a calculation supplier, or without a link to it, no discount is taken at all;
        // the usual discount only replaces a zero bonus on an existing link.
        if (existe && !proveedor.isNull()) {
            const long idProveedor = consultas::enteroDe(proveedor, QStringLiteral("-1"));
            // Found by supplier and product: the first link of the product serves every combination.
            Consulta enlace(
                QStringLiteral("SELECT MoP, Bonificacion FROM ProductosProveedores WHERE IdCliente = ") +
                numero(idProveedor) + QStringLiteral(" AND IdProducto = ") + numero(IdProducto) +
                QStringLiteral(" ORDER BY IdCombinacion"));
            if (!enlace.vacia()) {
                QString tipo = NullDefault(enlace.valor(QStringLiteral("MoP")), QString());
                Currency bonificacion =
                    consultas::monedaDe(enlace.valor(QStringLiteral("Bonificacion")), QStringLiteral("0"));
                if (bonificacion == Currency(0) &&
                    opcionSi("BonificacionHabitualSiDescuentoProductoEsCero", "S")) {
                    if (const auto habitual = descuentoHabitual(idProveedor)) {
                        bonificacion = *habitual;
                        tipo = QStringLiteral("P");
                    }
                }
                // The kind is tested first because menosBonificacion would take an unknown one as
                // an amount; here such a bonus is ignored.
                if (tipo == QLatin1String("M") || tipo == QLatin1String("P"))
                    costo = menosBonificacion(costo, bonificacion, tipo);
            }
        }

        Currency margen, ajuste;
        if (existe) {
            const QVariant ganancia = combinacion.valor(QStringLiteral("Ganancia"));
            // The margin is a percentage of the cost after taxes and bonus. Null is ruled out
            // before the conversion to a number.
            if (!ganancia.isNull() && platform::CDbl(ganancia) != 0)
                margen = PorcentajeDe(costo, consultas::monedaDe(ganancia, QStringLiteral("0")));
            const QVariant porcentaje = combinacion.valor(QStringLiteral("DescuentoRecargoPorcentaje"));
            const QVariant recargo = combinacion.valor(QStringLiteral("DescuentoRecargo"));
            if (!porcentaje.isNull() && platform::CDbl(porcentaje) != 0 && !recargo.isNull()) {
                // In cascade the adjustment also falls on the margin: with a cost of 99 and a
                // margin of 19.80, 10% is 11.88 instead of 9.90.
                const Currency base = opcionSi("GananciaRecargoEnCascada", "N") ? costo + margen : costo;
                ajuste = PorcentajeDe(base, consultas::monedaDe(porcentaje, QStringLiteral("0")));
                // DescuentoRecargo only gives the direction: 0 makes the percentage a discount,
                // another number a surcharge, and Null skips the adjustment altogether.
                if (platform::CDbl(recargo) == 0) ajuste = -ajuste;  // a discount
            }
        }
        // Set only once every step has succeeded, so a failure before this point leaves the
        // caller's value untouched. It carries neither margin nor adjustment and is not rounded.
        curCostoReal = costo;
        // Rounding is done by writing the sum in the session's price format and reading it back,
        // so that format must produce text that CCur can convert.
        return platform::CCur(
            platform::Format(costo + margen + ajuste, mMainTramvale::Sesion().FormatoPrecio));
    } catch (const platform::VbError &e) {
        return fallo(
            e, CRLF + CRLF +
                   QStringLiteral("Verifique que la base de datos este actualizada, es posible que la "
                                  "misma no este actualizada. Ingrese a Vorn para actualizar la misma y "
                                  "vuelva a intentarlo con Vornix Excel"));
    }
}
