#include "vouchers/TotalesComprobante.h"

#include "common/ConsultasComunes.h"
#include "common/fnGeneralesImportes.h"
#include "common/mMainTramvaleDescuentos.h"
#include "data/TransaccionAnidada.h"
#include "data/clsObjetoDB.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/HeldDialogs.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "taxes/clsRetencionesPercepcionesIIBB.h"
#include "vouchers/CtaCteComprobante.h"
#include "vouchers/LecturaComprobante.h"
#include "vouchers/basfnMontoComprobante.h"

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

// A line's class ("G", "E" or "N"), amount and VAT rate.
struct LineaDeTotales {
    QString gne;
    Currency importe;
    Currency alicuota;
};

// A line's amount without the VAT its letter carries inside it.
Currency netoDeLinea(const LineaDeTotales &l, bool ivaIncluido) {
    return ivaIncluido ? fnGenerales::ImporteSinIVA(l.importe, l.alicuota) : l.importe;
}

// The taxed, exempt and not-taxed nets and the VAT of a voucher's lines, from one read of them.
struct SumasDeLineas {
    Currency gravado;
    Currency exento;
    Currency noGravado;
    Currency iva;
};

SumasDeLineas sumasDeLineas(LecturaComprobante &factura) {
    SumasDeLineas sumas;
    // Lines without their header count for nothing.
    if (!factura.encontrado()) return sumas;
    const bool ivaIncluido = llevaIVAIncluido(factura.valor(QStringLiteral("Letra")));
    const Currency descuento = monedaDe(factura.valor(QStringLiteral("DescuentoPorc")));
    const Currency recargo = monedaDe(factura.valor(QStringLiteral("RecargoPorc")));
    const auto conDescuentoRecargo = [&](Currency monto) {
        return mMainTramvale::AplicarDescuentoRecargo(monto, descuento, recargo, 1);
    };
    Currency netos[3];
    for (const LecturaComprobante::Linea &linea : factura.lineas()) {
        const LineaDeTotales l{linea.GNE.isNull() ? QString() : linea.GNE.toString(), monedaDe(linea.Importe),
                               monedaDe(linea.Alic_IVA)};
        // The class compares as the databases compare texts: without case.
        const qsizetype clase = l.gne.size() == 1 ? QStringLiteral("GEN").indexOf(l.gne[0].toUpper()) : -1;
        if (clase < 0) continue;
        const Currency neto = netoDeLinea(l, ivaIncluido);
        netos[clase] += neto;
        if (clase == 0)
            sumas.iva = sumas.iva + conDescuentoRecargo(neto).toDouble() * l.alicuota.toDouble() / 100.0;
    }
    sumas.gravado = conDescuentoRecargo(netos[0]);
    sumas.exento = conDescuentoRecargo(netos[1]);
    sumas.noGravado = conDescuentoRecargo(netos[2]);
    return sumas;
}

SumasDeLineas sumasDeLineas(std::int32_t idFactura) {
    LecturaComprobante factura(idFactura, false);
    return sumasDeLineas(factura);
}

// The header's totals from its values and lines; `seguro` runs each amount's computation (it may
// count a failure as 0).
template <typename Seguro>
TotalesCabecera sumasCabecera(LecturaComprobante &factura, const QString &letra,
                              std::optional<Currency> percepcion, Seguro &&seguro) {
    TotalesCabecera t;
    t.percepcion = percepcion;
    t.total = seguro([&] {
        Currency gravado, neto;
        return basfnMontoComprobante::fnMontoComprobante(factura, true, false, true, true, true, true,
                                                         gravado, neto, true, true);
    });
    t.tributos = seguro([&] { return GetTotalTributos(factura); });
    const SumasDeLineas sumas = seguro([&] { return sumasDeLineas(factura); });
    t.iva = sumas.iva;
    t.noGravado = sumas.noGravado;
    t.exento = sumas.exento;
    t.gravado = sumas.gravado;
    if (letra == QLatin1String("C")) {
        // A "C" voucher shows its taxed lines as not taxed; its own not-taxed lines do not count.
        t.noGravado = t.gravado;
        t.iva = t.gravado = t.exento = Currency();
    }
    return t;
}

QString sentenciaTotales(std::int32_t idFactura, const TotalesCabecera &t,
                         std::optional<Currency> percepcion) {
    if (t.percepcion) percepcion = t.percepcion;
    return QStringLiteral("UPDATE Facturas SET ") +
           (percepcion ? QStringLiteral("PercepcionIIBB = ") + importeSql(*percepcion) + QStringLiteral(",")
                       : QString()) +
           QStringLiteral("MontoComprobante = ") + importeSql(t.total) + QStringLiteral(",ImpTributos=") +
           importeSql(t.tributos) + QStringLiteral(",ImpIVA=") + importeSql(t.iva) +
           QStringLiteral(",ImpNoGravado=") + importeSql(t.noGravado) + QStringLiteral(",ImpExento=") +
           importeSql(t.exento) + QStringLiteral(",ImpNeto=") + importeSql(t.gravado) +
           QStringLiteral(" WHERE NroInterno=") + numero(idFactura);
}

// The letter that decides the perception and the "C" split, as the totals compare it.
QString letraDe(LecturaComprobante &factura) {
    return factura.valor(QStringLiteral("Letra")).toString().toUpper().trimmed();
}

bool llevaPercepcion(const QString &letra) {
    return letra == QLatin1String("A") || letra == QLatin1String("M");
}

// The net the perception is worked out on.
Currency basePercepcion(LecturaComprobante &factura) {
    Currency gravado, neto;
    return basfnMontoComprobante::fnNetoComprobante(factura, true, true, true, gravado, neto, true);
}

// The caller's transaction the totals run in, or none: a failure that ends it is not passed over.
thread_local platform::db::Connection *transaccion = nullptr;

// A value whose computation fails counts 0; the failure stays in the error state.
template <typename Calculo>
auto oCero(Calculo &&calculo) -> decltype(calculo()) {
    try {
        return calculo();
    } catch (const platform::VbError &e) {
        PasarPorAlto(e, transaccion);
    }
    return {};
}

// Showing a failure clears the error state: the failures of one GrabarTotales are counted here.
thread_local int fallidas = 0;

void ejecutar(const QString &sql) {
    if (!EjecutarPasandoPorAlto(sql, transaccion)) ++fallidas;
}

// The voucher's "DC" movements get the final total, divided as the instalments divided it. With
// `conocidos` movements (0 or 1, -1 unknown) the single one is found by the voucher alone.
void totalACuentaCorriente(std::int32_t idFactura, Currency total, int conocidos) {
    const QString donde = QStringLiteral(" WHERE Operacion = 'DC' AND IdFactura = ") + numero(idFactura);
    if (conocidos == 0) return;
    if (conocidos == 1) {
        ejecutar(QStringLiteral("UPDATE CtaCte SET Debe = ") + importeSql(total) + donde);
        return;
    }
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

// The perception the header row had before its totals were foreseen into it: a foreseen perception
// that did not come out goes back to it.
std::optional<Currency> percepcionPropia(const ComprobanteEscrito &escrito) {
    if (!escrito.previstos || !escrito.previstos->percepcion || !escrito.anteriores) return std::nullopt;
    for (const auto &[columna, valor] : *escrito.anteriores)
        if (columna == QLatin1String("PercepcionIIBB")) return Currency::fromVariant(valor);
    return std::nullopt;
}

}  // namespace

Currency GetTotalGravado(std::int32_t IdFactura) {
    return sumasDeLineas(IdFactura).gravado;
}

Currency GetTotalExento(std::int32_t IdFactura) {
    return sumasDeLineas(IdFactura).exento;
}

Currency GetTotalNoGravado(std::int32_t IdFactura) {
    return sumasDeLineas(IdFactura).noGravado;
}

Currency GetTotalIVA(std::int32_t IdFactura) {
    return sumasDeLineas(IdFactura).iva;
}

Currency GetTotalTributos(std::int32_t IdFactura) {
    return GetTotalTributos(LecturaComprobante(IdFactura, false));
}

Currency GetTotalGravado(LecturaComprobante &factura) {
    return sumasDeLineas(factura).gravado;
}

Currency GetTotalExento(LecturaComprobante &factura) {
    return sumasDeLineas(factura).exento;
}

Currency GetTotalNoGravado(LecturaComprobante &factura) {
    return sumasDeLineas(factura).noGravado;
}

Currency GetTotalIVA(LecturaComprobante &factura) {
    return sumasDeLineas(factura).iva;
}

// Internal taxes, perceptions, not-taxed concepts and other taxes: the voucher amount's other taxes.
Currency GetTotalTributos(const LecturaComprobante &factura) {
    return basfnMontoComprobante::fnOtrosImpuestos(factura);
}

TotalesCabecera PreverTotales(LecturaComprobante &factura,
                              std::optional<clsRetencionesPercepcionesIIBB::CalculoPercepcion> &percepcion) {
    const QString letra = letraDe(factura);
    std::optional<Currency> total;
    if (llevaPercepcion(letra)) {
        percepcion = clsRetencionesPercepcionesIIBB().CalcularPercepcion(
            static_cast<std::int32_t>(consultas::enteroDe(factura.valor(QStringLiteral("IdCliente")), "-1")),
            static_cast<std::int32_t>(consultas::enteroDe(factura.valor(QStringLiteral("Tipo")), "-1")),
            basePercepcion(factura));
        total = percepcion->total;
        factura.fijar(QStringLiteral("PercepcionIIBB"), total->toVariant());
    }
    return sumasCabecera(factura, letra, total, [](auto &&calculo) { return calculo(); });
}

bool GrabarTotales(std::int32_t lngIdFactura) {
    ComprobanteEscrito leido;
    return GrabarTotales(lngIdFactura, leido);
}

bool GrabarTotales(std::int32_t lngIdFactura, ComprobanteEscrito &escrito) {
    // What its statements tell comes once its unit has ended: at once on its own, after the caller's
    // unit inside the voucher writer's.
    platform::HeldDialogs retenidos;
    platform::ErrorState::clear();
    fallidas = 0;
    platform::db::Connection *principal = mMainTramvale::Sesion().ConexionPrincipal.get();
    // Inside the caller's transaction (the voucher writer's) every statement already stands or
    // falls alone and the caller commits them; otherwise they are one unit of their own.
    const bool enLaDelLlamador = principal && principal->inTransaction();
    struct Dentro {
        explicit Dentro(platform::db::Connection *c) { transaccion = c; }
        ~Dentro() { transaccion = nullptr; }
    } dentro(enLaDelLlamador ? principal : nullptr);
    // The voucher is read once for every amount below; a read that fails is tried again by the
    // next amount, as each would have read it on its own.
    std::optional<LecturaComprobante> lectura;
    bool conAnteriores = !escrito.anteriores;
    const auto factura = [&]() -> LecturaComprobante & {
        if (!escrito.lectura && !lectura) lectura.emplace(lngIdFactura, false);
        LecturaComprobante &f = escrito.lectura ? *escrito.lectura : *lectura;
        if (!conAnteriores) {
            for (const auto &[columna, valor] : *escrito.anteriores) f.fijar(columna, valor);
            conAnteriores = true;
        }
        return f;
    };
    std::int32_t idCliente = -1;
    std::int32_t tipo = 0;
    QString letra;
    try {
        if (factura().encontrado()) {
            idCliente = static_cast<std::int32_t>(
                consultas::enteroDe(factura().valor(QStringLiteral("IdCliente")), "-1"));
            tipo =
                static_cast<std::int32_t>(consultas::enteroDe(factura().valor(QStringLiteral("Tipo")), "-1"));
            letra = letraDe(factura());
        }
    } catch (const platform::VbError &e) {
        PasarPorAlto(e, transaccion);
    }
    std::optional<TransaccionAnidada> unidad;
    if (!enLaDelLlamador) {
        try {
            unidad.emplace(*mMainTramvale::Sesion().ConexionPrincipal);
        } catch (const platform::VbError &e) {
            platform::ErrorState::set(e);  // each statement then stands alone
        }
    }
    // The header and lines as written hold what the totals were foreseen from.
    bool comoPrevistos = false;
    try {
        comoPrevistos = escrito.previstos && escrito.entradas && factura().mismosValores(*escrito.entradas);
    } catch (const platform::VbError &) {
        // Read again below, where the amounts meet the failure.
    }
    // Written with the total when the perception was worked out.
    std::optional<Currency> percepcion;
    // The perception's rows and the header's total stay or go together: a unit, unless the rows
    // took one statement that another takes back.
    std::optional<TransaccionAnidada> unidadPercepcion;
    clsRetencionesPercepcionesIIBB::PlanPercepcion plan;
    QVariant percepcionLeida;
    if (llevaPercepcion(letra)) {
        try {
            // Header and lines as foreseen: the base the perception was foreseen on.
            const Currency subtotal =
                comoPrevistos && escrito.percepcion ? escrito.percepcion->base : basePercepcion(factura());
            plan = clsRetencionesPercepcionesIIBB().PlanearRetencionIIBB(lngIdFactura, idCliente, tipo,
                                                                         subtotal, escrito.percepcion);
            if (!plan.sentencias.empty() && plan.deshacer.isEmpty())
                unidadPercepcion.emplace(*mMainTramvale::Sesion().ConexionPrincipal);
            clsRetencionesPercepcionesIIBB::EjecutarPlan(plan);
            percepcion = plan.total;
            // The amounts below count it as the header will hold it.
            percepcionLeida = factura().valor(QStringLiteral("PercepcionIIBB"));
            factura().fijar(QStringLiteral("PercepcionIIBB"), plan.total.toVariant());
        } catch (const platform::VbError &e) {
            unidadPercepcion.reset();
            PasarPorAlto(e, transaccion);
        }
    }
    const auto calcular = [&] {
        // Worked out from the values they were foreseen from, they come out as foreseen.
        if (comoPrevistos && percepcion == escrito.previstos->percepcion) return *escrito.previstos;
        return sumasCabecera(factura(), letra, percepcion, [](auto &&calculo) { return oCero(calculo); });
    };
    const auto sentencia = [&](const TotalesCabecera &t) {
        // A perception foreseen that did not come out goes back to the row's own.
        return sentenciaTotales(lngIdFactura, t, !percepcion ? percepcionPropia(escrito) : std::nullopt);
    };
    TotalesCabecera totales = calcular();
    if (escrito.previstos && *escrito.previstos == totales) {
        // The row went in with them.
    } else if (!percepcion) {
        ejecutar(sentencia(totales));
    } else if (!ObjetoDB().Execute(sentencia(totales), false)) {
        // The perception's total goes into the header with the totals. When that fails, the two go
        // as they would apart: the perception's own statement, then the totals' (shown).
        PasarPorAlto(platform::VbError(platform::ErrorState::number(), platform::ErrorState::description()),
                     transaccion);
        if (!ObjetoDB().Execute(clsRetencionesPercepcionesIIBB::SentenciaCabecera(lngIdFactura, *percepcion),
                                false)) {
            const platform::VbError falla(platform::ErrorState::number(),
                                          platform::ErrorState::description());
            // Its rows go with it.
            if (unidadPercepcion)
                unidadPercepcion.reset();
            else if (!plan.deshacer.isEmpty())
                ObjetoDB().Execute(plan.deshacer, false);
            PasarPorAlto(falla, transaccion);
            percepcion.reset();
            factura().fijar(QStringLiteral("PercepcionIIBB"), percepcionLeida);
            totales = calcular();
        }
        ejecutar(sentencia(totales));
    }
    if (unidadPercepcion) {
        try {
            unidadPercepcion->confirmar();
        } catch (const platform::VbError &e) {
            unidadPercepcion.reset();
            PasarPorAlto(e, transaccion);
        }
    }
    const Currency total = totales.total;
    escrito.total = total;
    if (lngIdFactura > 0) {
        oCero([&] {
            totalACuentaCorriente(lngIdFactura, total, escrito.movimientosDC);
            return Currency();
        });
        if (!escrito.sinCaja) totalACaja(lngIdFactura, tipo, total);
    }
    if (unidad) {
        try {
            unidad->confirmar();
        } catch (const platform::VbError &e) {
            platform::ErrorState::set(e);
        }
        unidad.reset();
    }
    retenidos.release();
    return fallidas == 0 && platform::ErrorState::number() == 0;
}

}  // namespace vouchers
