#include "vouchers/TotalesComprobante.h"

#include "common/ConsultasComunes.h"
#include "common/fnGeneralesImportes.h"
#include "common/mMainTramvaleDescuentos.h"
#include "data/TransaccionAnidada.h"
#include "data/clsObjetoDB.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "taxes/clsRetencionesPercepcionesIIBB.h"
#include "vouchers/CtaCteComprobante.h"
#include "vouchers/basfnMontoComprobante.h"

#include <functional>
#include <optional>

namespace vouchers {

namespace {

using consultas::Consulta;
using consultas::importeSql;
using consultas::numero;
using platform::Currency;

const QString kLetrasConIVA = QStringLiteral("BCT");

Currency monedaDe(const QVariant &valor) {
    return consultas::monedaDe(valor, QStringLiteral("0"));
}

bool llevaIVAIncluido(const QVariant &letra) {
    const QString texto = letra.toString();
    return !texto.isEmpty() && kLetrasConIVA.contains(texto);
}

// A line's amount without the VAT its letter carries inside it.
Currency netoDeLinea(Consulta &c, bool ivaIncluido) {
    if (ivaIncluido)
        return fnGenerales::ImporteSinIVA(monedaDe(c.valor(QStringLiteral("Importe"))),
                                          monedaDe(c.valor(QStringLiteral("Alic_Iva"))));
    return monedaDe(c.valor(QStringLiteral("Importe")));
}

Currency conDescuentoRecargo(Consulta &c, Currency monto) {
    return mMainTramvale::AplicarDescuentoRecargo(monto, monedaDe(c.valor(QStringLiteral("DescuentoPorc"))),
                                                  monedaDe(c.valor(QStringLiteral("RecargoPorc"))), 1);
}

Currency netoDeClase(std::int32_t idFactura, const char *gne) {
    Consulta c(QStringLiteral("SELECT f.DescuentoPorc, f.RecargoPorc, f.Letra, fa.Importe, fa.Alic_Iva FROM "
                              "Facturas_Articulos fa, Facturas f WHERE fa.GNE = '") +
               QLatin1String(gne) +
               QStringLiteral("' AND fa.NroInterno = f.NroInterno AND fa.NroInterno = ") + numero(idFactura));
    if (c.vacia()) return Currency();
    const bool ivaIncluido = llevaIVAIncluido(c.valor(QStringLiteral("Letra")));
    Currency suma;
    for (; !c.rs().EOF_(); c.rs().moveNext()) suma += netoDeLinea(c, ivaIncluido);
    c.rs().moveFirst();
    return conDescuentoRecargo(c, suma);
}

// A value whose computation fails counts 0; the failure stays in the error state.
Currency oCero(const std::function<Currency()> &calculo) {
    try {
        return calculo();
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
    }
    return Currency();
}

// Showing a failure clears the error state: the failures of one GrabarTotales are counted here.
thread_local int fallidas = 0;

void ejecutar(const QString &sql) {
    if (!ObjetoDB().Execute(sql, true)) ++fallidas;
}

// The voucher's "DC" movements get the final total, divided as the instalments divided it.
void totalACuentaCorriente(std::int32_t idFactura, Currency total) {
    const QString donde = QStringLiteral(" WHERE Operacion = 'DC' AND IdFactura = ") + numero(idFactura);
    std::vector<std::int32_t> movimientos;
    {
        Consulta c(QStringLiteral("SELECT IdCtaCte FROM CtaCte") + donde +
                   QStringLiteral(" ORDER BY Cuota, IdCtaCte"));
        for (; !c.rs().EOF_(); c.rs().moveNext())
            movimientos.push_back(platform::CLng(c.valor(QStringLiteral("IdCtaCte"))));
    }
    if (movimientos.size() <= 1) {
        if (!movimientos.empty())
            ejecutar(QStringLiteral("UPDATE CtaCte SET Debe = ") + importeSql(total) + donde);
        return;
    }
    const std::vector<Currency> cuotas = DividirEnCuotas(total, static_cast<int>(movimientos.size()));
    for (size_t i = 0; i < movimientos.size(); ++i)
        ejecutar(QStringLiteral("UPDATE CtaCte SET Debe = ") + importeSql(cuotas[i]) +
                 QStringLiteral(" WHERE IdCtaCte = ") + numero(movimientos[i]));
}

// The cash book must hold what the customer paid: the automatic movement of a cash voucher, on
// the side its type moves money, ends at the final total.
void totalACaja(std::int32_t idFactura, std::int32_t tipo, Currency total) {
    QString columna;
    if (tipo == 1 || tipo == 2 || tipo == 6)
        columna = QStringLiteral("Ingresos");
    else if (tipo == 0 || tipo == 3 || tipo == 7)
        columna = QStringLiteral("Egresos");
    else
        return;
    ejecutar(QStringLiteral("UPDATE Caja SET ") + columna + QStringLiteral(" = ") + importeSql(total) +
             QStringLiteral(" WHERE IdFactura = ") + numero(idFactura) +
             QStringLiteral(" AND IdCobroPago = -1 AND Tipo = 'A'"));
}

}  // namespace

Currency GetTotalGravado(std::int32_t IdFactura) {
    return netoDeClase(IdFactura, "G");
}

Currency GetTotalExento(std::int32_t IdFactura) {
    return netoDeClase(IdFactura, "E");
}

Currency GetTotalNoGravado(std::int32_t IdFactura) {
    return netoDeClase(IdFactura, "N");
}

Currency GetTotalIVA(std::int32_t IdFactura) {
    Consulta c(QStringLiteral("SELECT f.DescuentoPorc, f.RecargoPorc, f.descuentototal, f.Letra, fa.Importe, "
                              "fa.Alic_Iva FROM Facturas_Articulos fa, Facturas f WHERE fa.GNE = 'G' AND "
                              "fa.NroInterno = f.NroInterno AND fa.NroInterno = ") +
               numero(IdFactura));
    Currency iva;
    for (; !c.rs().EOF_(); c.rs().moveNext()) {
        const Currency base =
            conDescuentoRecargo(c, netoDeLinea(c, llevaIVAIncluido(c.valor(QStringLiteral("Letra")))));
        iva = iva + base.toDouble() * monedaDe(c.valor(QStringLiteral("Alic_Iva"))).toDouble() / 100.0;
    }
    return iva;
}

Currency GetTotalTributos(std::int32_t IdFactura) {
    Consulta c(QStringLiteral("SELECT ImpuestosInternos, PercepcionIIBB, ConceptosNoGrav, PercepcionIVA, "
                              "OtrosImpuestos FROM Facturas WHERE NroInterno = ") +
               numero(IdFactura));
    if (c.vacia()) return Currency();
    Currency suma;
    for (const char *columna :
         {"ImpuestosInternos", "PercepcionIIBB", "ConceptosNoGrav", "PercepcionIVA", "OtrosImpuestos"})
        suma += monedaDe(c.valor(QLatin1String(columna)));
    return consultas::redondeoGeneral(suma);
}

bool GrabarTotales(std::int32_t lngIdFactura) {
    platform::ErrorState::clear();
    fallidas = 0;
    std::int32_t idCliente = -1;
    std::int32_t tipo = 0;
    QString letra;
    try {
        Consulta c(
            QStringLiteral("SELECT IdCliente, Tipo, Letra, DescuentoMonto, DescuentoPorc, DescuentoTotal "
                           "FROM Facturas WHERE NroInterno = ") +
            numero(lngIdFactura));
        if (!c.vacia()) {
            idCliente =
                static_cast<std::int32_t>(consultas::enteroDe(c.valor(QStringLiteral("IdCliente")), "-1"));
            tipo = static_cast<std::int32_t>(consultas::enteroDe(c.valor(QStringLiteral("Tipo")), "-1"));
            letra = c.valor(QStringLiteral("Letra")).toString().toUpper().trimmed();
        }
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
    }
    std::optional<TransaccionAnidada> unidad;
    try {
        unidad.emplace(*mMainTramvale::Sesion().ConexionPrincipal);
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);  // each statement then stands alone
    }
    if (letra == QLatin1String("A") || letra == QLatin1String("M")) {
        oCero([&] {
            Currency gravado, neto;
            const Currency subtotal = basfnMontoComprobante::fnNetoComprobante(
                lngIdFactura, true, true, false, true, gravado, neto, true);
            // Its province rows and the header's total stay or go together.
            TransaccionAnidada percepcion(*mMainTramvale::Sesion().ConexionPrincipal);
            const Currency monto = clsRetencionesPercepcionesIIBB().CalcularRetencionIIBB(
                lngIdFactura, idCliente, tipo, subtotal);
            percepcion.confirmar();
            ejecutar(QStringLiteral("UPDATE Facturas SET PercepcionIIBB = ") + importeSql(monto) +
                     QStringLiteral(" WHERE NroInterno = ") + numero(lngIdFactura));
            return monto;
        });
    }
    const Currency total = oCero([&] {
        Currency gravado, neto;
        return basfnMontoComprobante::fnMontoComprobante(lngIdFactura, true, false, false, true, true, true,
                                                         true, gravado, neto, true, true);
    });
    const Currency tributos = oCero([&] { return GetTotalTributos(lngIdFactura); });
    Currency iva = oCero([&] { return GetTotalIVA(lngIdFactura); });
    Currency noGravado = oCero([&] { return GetTotalNoGravado(lngIdFactura); });
    Currency exento = oCero([&] { return GetTotalExento(lngIdFactura); });
    Currency gravado = oCero([&] { return GetTotalGravado(lngIdFactura); });
    if (letra == QLatin1String("C")) {
        // A "C" voucher shows its taxed lines as not taxed; its own not-taxed lines do not count.
        noGravado = gravado;
        iva = gravado = exento = Currency();
    }
    ejecutar(QStringLiteral("UPDATE Facturas SET MontoComprobante = ") + importeSql(total) +
             QStringLiteral(",ImpTributos=") + importeSql(tributos) + QStringLiteral(",ImpIVA=") +
             importeSql(iva) + QStringLiteral(",ImpNoGravado=") + importeSql(noGravado) +
             QStringLiteral(",ImpExento=") + importeSql(exento) + QStringLiteral(",ImpNeto=") +
             importeSql(gravado) + QStringLiteral(" WHERE NroInterno=") + numero(lngIdFactura));
    if (lngIdFactura > 0) {
        oCero([&] {
            totalACuentaCorriente(lngIdFactura, total);
            return Currency();
        });
        totalACaja(lngIdFactura, tipo, total);
    }
    if (unidad) {
        try {
            unidad->confirmar();
        } catch (const platform::VbError &e) {
            platform::ErrorState::set(e);
        }
    }
    return fallidas == 0 && platform::ErrorState::number() == 0;
}

}  // namespace vouchers
