/*
 * Works out what a voucher or quotation amounts to from its header and lines: net, VAT, other
 * taxes and interest, times the exchange rate. The functions that take a number build a
 * LecturaComprobante and share their computation with those that take one already read.
 * fnMontoComprobante returns the stored amount when it may, and otherwise gets the net first, then
 * the VAT and the rest. The net over all lines is kept in the reading, so net and VAT do not add
 * it up twice. The additional VAT travels in a variable of this namespace that fnIVAComprobante
 * overwrites, so it has to be read before the next VAT computation.
 */
#include "vouchers/basfnMontoComprobante.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/basVornCommonCotizacion.h"
#include "common/fnGeneralesImportes.h"
#include "common/mMainTramvaleDescuentos.h"
#include "platform/runtime/Conversions.h"
#include "session/EstadoSesion.h"
#include "vouchers/LecturaComprobante.h"

namespace basfnMontoComprobante {

using consultas::Consulta;
using consultas::numero;
using platform::Currency;

namespace {

using vouchers::LecturaComprobante;
using Lineas = std::vector<LecturaComprobante::Linea>;

// Left by fnIVAComprobante for fnMontoComprobante, which reads it right after the call.
Currency g_curIVAAdicional;

// The VAT groups are tested by searching the letter in the group's text, as the family does, so an
// empty letter belongs to both.
bool enAME(const QString &letra) {
    return QStringLiteral("AME").contains(letra);
}
bool enBCT(const QString &letra) {
    return QStringLiteral("BCT").contains(letra);
}

// These types take their VAT group from the price list, so fnIVAComprobante lets them past its
// letter check whatever letter the header holds.
bool esPresupuestoOPedido(long tipo) {
    return tipo == 10 || tipo == 13 || tipo == 14 || tipo == 15;
}

Currency importe(const QVariant &valor) {
    return consultas::monedaDe(valor, QStringLiteral("0"));
}

Currency importe(const LecturaComprobante &comprobante, const QString &columna) {
    return importe(comprobante.valor(columna));
}

QString texto(const QVariant &valor) {
    return basFuncionesCompartidas::NullDefault(valor, QString());
}

QString texto(const LecturaComprobante &comprobante, const QString &columna) {
    return texto(comprobante.valor(columna));
}

// With the flag off the value goes on unrounded, and rounding is left to whoever uses it.
Currency redondeado(Currency valor, bool redondear) {
    return redondear ? consultas::redondeoGeneral(valor) : valor;
}

// A percentage of an amount, computed in floating point and kept to four decimals.
Currency porcentaje(Currency monto, Currency tasa) {
    // 33.33 at 21 gives 6.9993, which is kept whole; rounding to the general decimals is a
    // separate step.
    return Currency::fromDouble(monto.toDouble() * tasa.toDouble() / 100.0);
}

// The lines of the net by the products' BajaStock: with both kinds off the second filter wins, as
// the family always had it.
Lineas lineasNeto(LecturaComprobante &comprobante, bool blnConNoStock, bool blnConStock) {
    if (blnConNoStock && blnConStock) return comprobante.lineas();
    // The join with productos travels inside the filter. Past the return above one of the two is
    // set; without it every line would be paired with every product.
    QString filtro;
    if (!blnConNoStock) filtro = QStringLiteral(" AND p.idproducto = fa.idproducto AND p.bajastock <> 'N' ");
    if (!blnConStock) filtro = QStringLiteral(" AND p.idproducto = fa.idproducto AND p.bajastock <> 'S' ");
    return LecturaComprobante::leerLineas(
        QStringLiteral("SELECT GNE, Importe, Alic_IVA FROM ") + comprobante.tabla() +
        QStringLiteral("_Articulos fa  , productos p  WHERE fa.NroInterno=") +
        numero(comprobante.nroInterno()) + filtro);
}

// The lines of the VAT: with one kind off, those of the other kind.
Lineas lineasIVA(LecturaComprobante &comprobante, bool blnConNoStock, bool blnConStock) {
    if (blnConNoStock && blnConStock) return comprobante.lineas();
    return LecturaComprobante::leerLineas(
        QStringLiteral("SELECT pa.GNE, pa.Importe, pa.Alic_IVA FROM ") + comprobante.tabla() +
        QStringLiteral("_Articulos pa, Productos p WHERE pa.IdProducto=p.IdProducto AND pa.NroInterno=") +
        numero(comprobante.nroInterno()) +
        (blnConNoStock ? QStringLiteral(" AND p.BajaStock='N' ") : QStringLiteral(" AND p.BajaStock='S' ")));
}

// A quotation or order takes the VAT group of its price list: "B" (VAT inside) for a list with
// IvaIncluido "S", "A" for any other; a missing list keeps the letter.
void letraDeLista(long idLista, QString &letra) {
    Consulta lista(QStringLiteral("SELECT IvaIncluido FROM Listas_Precios WHERE IdLista = ") +
                   numero(idLista));
    if (lista.vacia()) return;
    // Trimmed and upper-cased first, so a stored "s " still means VAT inside the prices.
    const QString ivaIncluido = texto(lista.valor(QStringLiteral("IvaIncluido"))).trimmed().toUpper();
    letra = ivaIncluido == QLatin1String("S") ? QStringLiteral("B") : QStringLiteral("A");
}

// The factor that brings an amount to the current currency. A voucher without a date, or a day
// whose rate is 0, gives 1, so the amount stays as it is instead of becoming 0. A Null currency is
// taken as the session's current one.
Currency cotizacion(const LecturaComprobante &comprobante) {
    const QVariant fecha = comprobante.valor(QStringLiteral("Fecha"));
    if (fecha.isNull()) return Currency(1);
    const QVariant moneda = comprobante.valor(QStringLiteral("Moneda"));
    std::int32_t codigo = moneda.isNull() ? std::int32_t(mMainTramvale::Sesion().MonedaCorrienteActual)
                                          : platform::CLng(moneda);
    QDateTime dia = platform::CDate(fecha);
    const Currency q = basVornCommon::CotizacionDelDia(codigo, dia);
    return q.isZero() ? Currency(1) : q;
}

// IVA_Tipo 5 customers: with the VAT inside the lines the VAT counted becomes the additional VAT;
// with the VAT on top it grows by half. IVA_Tipo and the letter are tested as stored: a Null in
// either never matches.
Currency ivaTipo5(LecturaComprobante &comprobante, bool blnFormatear, Currency iva) {
    const QVariant tipoIva = comprobante.valor(QStringLiteral("IVA_Tipo"));
    const QVariant letra = comprobante.valor(QStringLiteral("Letra"));
    // The Null tests come first, so CLng is not given a Null IVA_Tipo.
    if (tipoIva.isNull() || letra.isNull() || platform::CLng(tipoIva) != 5) return iva;
    if (enBCT(letra.toString())) {
        // Called for what it leaves in g_curIVAAdicional; its own result is dropped. It runs over
        // the lines of both stock kinds, whichever the amount was asked for, and the next line
        // must follow it directly.
        fnIVAComprobante(comprobante, blnFormatear, true, true);
        iva = g_curIVAAdicional;
    }
    // A VAT of 21 becomes 31.50. An empty letter that is not Null passes both tests, so its
    // additional VAT grows by half as well.
    if (enAME(letra.toString())) iva = iva + iva / 2;
    return iva;
}

// A line of the taxed net: its GNE's text is "G". A text is compared as it is; replacing its
// invalid characters never makes "G" of another.
bool gravada(const QVariant &gne) {
    if (gne.typeId() == QMetaType::QString && !gne.isNull())
        return *static_cast<const QString *>(gne.constData()) == QLatin1String("G");
    return texto(gne) == QLatin1String("G");
}

// fnNetoItems over lines already read.
Currency netoItems(const LecturaComprobante &comprobante, const Lineas &lineas, Currency &curNetoGravado,
                   Currency &curNeto, bool blnFormatear) {
    QString letra;
    Currency descuento;
    Currency recargo;
    if (comprobante.encontrado()) {
        letra = texto(comprobante, QStringLiteral("Letra"));
        descuento = importe(comprobante, QStringLiteral("DescuentoPorc"));
        recargo = importe(comprobante, QStringLiteral("RecargoPorc"));
    }
    // A missing header leaves the letter empty, which counts as VAT on top: the line amounts are
    // then taken as nets.
    const bool ivaAparte = enAME(letra);
    Currency total;
    for (const LecturaComprobante::Linea &linea : lineas) {
        Currency a = consultas::redondeoGeneral(importe(linea.Importe));
        // The total takes the line as stored, before any VAT comes out of it. A "B" line of 121 at
        // 21 adds 121 to the total but 100 to the nets.
        total += a;
        if (!ivaAparte) a = fnGenerales::ImporteSinIVA(a, importe(linea.Alic_IVA));
        if (gravada(linea.GNE)) curNetoGravado += a;
        curNeto += a;
    }
    // Discount and surcharge go into the two nets only. The returned total stays without them,
    // because fnNetoComprobante applies them to it itself.
    curNetoGravado = mMainTramvale::AplicarDescuentoRecargo(curNetoGravado, descuento, recargo, 1);
    curNeto = mMainTramvale::AplicarDescuentoRecargo(curNeto, descuento, recargo, 1);
    return redondeado(total, blnFormatear);
}

// The same value, of the same type: what the net was worked out from still holds.
bool igual(const QVariant &a, const QVariant &b) {
    // QVariant's own == can take an int 5 and a double 5.0 as equal, hence the type test; the Null
    // test keeps a Null apart from an empty or zero value.
    return a.metaType() == b.metaType() && a.isNull() == b.isNull() && a == b;
}

// netoItems over every line of the voucher from nets of 0, worked out once while the header values
// it reads stay the same.
Currency netoDeTodas(LecturaComprobante &comprobante, Currency &curNetoGravado, Currency &curNeto,
                     bool blnFormatear) {
    const Lineas &lineas = comprobante.lineas();
    const bool encontrado = comprobante.encontrado();
    const QVariant letra = encontrado ? comprobante.valor(QStringLiteral("Letra")) : QVariant();
    const QVariant descuento = encontrado ? comprobante.valor(QStringLiteral("DescuentoPorc")) : QVariant();
    const QVariant recargo = encontrado ? comprobante.valor(QStringLiteral("RecargoPorc")) : QVariant();
    // A reference into the reading: assigning to it below is what keeps the net for the next
    // caller.
    auto &guardado = comprobante.netoDeLineas();
    // The letter, both percentages and the rounding flag are all that netoItems takes from outside
    // the lines. Setting another column, such as PercepcionIIBB, therefore keeps the stored net
    // valid. Any new header value netoItems comes to read must be added here and to the stored
    // struct, or an old net would be returned.
    if (!guardado || guardado->formatear != blnFormatear || !igual(guardado->letra, letra) ||
        !igual(guardado->descuentoPorc, descuento) || !igual(guardado->recargoPorc, recargo)) {
        Currency gravado, neto;
        const Currency total = netoItems(comprobante, lineas, gravado, neto, blnFormatear);
        guardado =
            LecturaComprobante::NetoDeLineas{letra, descuento, recargo, blnFormatear, total, gravado, neto};
    }
    curNetoGravado = guardado->gravado;
    curNeto = guardado->neto;
    return guardado->total;
}

// Quotations carry no interest here, and neither does a voucher without its header. The result is
// rounded whatever flag the caller works with.
Currency interesDe(const LecturaComprobante &comprobante) {
    if (comprobante.presupuesto()) return Currency();
    return consultas::redondeoGeneral(
        comprobante.encontrado() ? importe(comprobante, QStringLiteral("InteresMonto")) : Currency());
}

}  // namespace

Currency fnMontoComprobante(std::int32_t lngNroInterno, bool blnConIVA, bool blnPresupuesto,
                            bool blnEnMonedaCorriente, bool vntConOtrosImpuestos, bool blnConNoStock,
                            bool blnConStock, bool blnIVATipo5, Currency &curNetoGravado, Currency &curNeto,
                            bool blnFormatear, bool blnRecalcular) {
    LecturaComprobante comprobante(lngNroInterno, blnPresupuesto);
    return fnMontoComprobante(comprobante, blnConIVA, blnEnMonedaCorriente, vntConOtrosImpuestos,
                              blnConNoStock, blnConStock, blnIVATipo5, curNetoGravado, curNeto, blnFormatear,
                              blnRecalcular);
}

Currency fnMontoComprobante(LecturaComprobante &comprobante, bool blnConIVA, bool blnEnMonedaCorriente,
                            bool vntConOtrosImpuestos, bool blnConNoStock, bool blnConStock, bool blnIVATipo5,
                            Currency &curNetoGravado, Currency &curNeto, bool blnFormatear,
                            bool blnRecalcular) {
    // The session switch can only force the computation; it does not cancel a caller's request for
    // it.
    if (!blnRecalcular) blnRecalcular = mMainTramvale::Sesion().RecalcularSiempreMontoComprobante;
    const bool blnPresupuesto = comprobante.presupuesto();
    const bool encontrado = comprobante.encontrado();

    // The stored amount holds all the parts together, so it serves only a request for all of them.
    // Asking without other taxes, or for one stock kind, goes on to the computation.
    const bool montoCompleto =
        blnConIVA && vntConOtrosImpuestos && blnConNoStock && blnConStock && blnIVATipo5;
    if (!blnRecalcular && montoCompleto && encontrado &&
        !comprobante.valor(QStringLiteral("MontoComprobante")).isNull()) {
        // On this path both nets receive ImpNeto; only the computed path tells the taxed net from
        // the net of all lines.
        curNetoGravado = importe(comprobante, QStringLiteral("ImpNeto"));
        curNeto = curNetoGravado;
        return platform::CCur(comprobante.valor(QStringLiteral("MontoComprobante")));
    }

    // The net is asked for with the VAT still inside (the `true`), since the VAT is settled below.
    // Otherwise a "B" voucher of 121 asked without VAT would lose its 21 twice.
    const Currency neto = fnNetoComprobante(comprobante, blnConNoStock, blnConStock, true, curNetoGravado,
                                            curNeto, blnFormatear);
    const QString letra = encontrado ? texto(comprobante, QStringLiteral("Letra")) : QString();

    Currency iva;
    // For a quotation the VAT is added only when asked for, and over all its lines, whichever
    // stock kinds were chosen.
    if (blnPresupuesto) {
        if (blnConIVA) iva = fnIVAComprobante(comprobante, blnFormatear, true, true);
    } else if (enAME(letra) == blnConIVA) {
        // With the VAT on top it is added when asked; with the VAT inside the lines it is taken
        // out when the amount is asked without it.
        iva = fnIVAComprobante(comprobante, blnFormatear, blnConNoStock, blnConStock);
    }
    // Must come after the VAT above, which it replaces or increases. For a "B" voucher asked with
    // VAT, the VAT so far is 0, as it is already in the lines, and the additional VAT takes its
    // place.
    if (blnIVATipo5 && encontrado) iva = ivaTipo5(comprobante, blnFormatear, iva);

    Currency otros;
    if (!blnPresupuesto && vntConOtrosImpuestos) otros = fnOtrosImpuestos(comprobante);
    const Currency interes = interesDe(comprobante);
    const Currency q = blnEnMonedaCorriente && encontrado ? cotizacion(comprobante) : Currency(1);

    // An "A" voucher with net 100, VAT 21 and other taxes 5 gives 126 at rate 1. A "B" voucher of
    // 121 asked without VAT or other taxes takes the second branch: 121 - 21 = 100. The rate
    // multiplies the whole sum, and rounding comes once, at the end.
    const Currency monto = blnPresupuesto || enAME(letra) || blnConIVA ? (neto + iva + otros + interes) * q
                                                                       : (neto - iva - otros + interes) * q;
    return redondeado(monto, blnFormatear);
}

// Returns the sum of the lines before discount and surcharge, while the two nets come out with
// both applied. The nets are added onto what the caller passes in, so they must come in as 0.
Currency fnNetoItems(std::int32_t lngNroInterno, bool blnConNoStock, bool blnConStock, bool blnPresupuesto,
                     Currency &curNetoGravado, Currency &curNeto, bool blnFormatear) {
    LecturaComprobante comprobante(lngNroInterno, blnPresupuesto);
    return netoItems(comprobante, lineasNeto(comprobante, blnConNoStock, blnConStock), curNetoGravado,
                     curNeto, blnFormatear);
}

Currency fnNetoComprobante(std::int32_t lngNroInterno, bool blnConNoStock, bool blnConStock,
                           bool blnPresupuesto, bool blnNetoConIVA, Currency &curNetoGravado,
                           Currency &curNeto, bool blnFormatear) {
    LecturaComprobante comprobante(lngNroInterno, blnPresupuesto);
    return fnNetoComprobante(comprobante, blnConNoStock, blnConStock, blnNetoConIVA, curNetoGravado, curNeto,
                             blnFormatear);
}

Currency fnNetoComprobante(LecturaComprobante &comprobante, bool blnConNoStock, bool blnConStock,
                           bool blnNetoConIVA, Currency &curNetoGravado, Currency &curNeto,
                           bool blnFormatear) {
    // netoItems adds onto these two, so a caller's variable used before would carry its old value
    // into the net.
    curNetoGravado = Currency();
    curNeto = Currency();
    // Only the net over every line is kept in the reading; a choice of one stock kind is read and
    // added up at each call.
    Currency total = blnConNoStock && blnConStock
                         ? netoDeTodas(comprobante, curNetoGravado, curNeto, blnFormatear)
                         : netoItems(comprobante, lineasNeto(comprobante, blnConNoStock, blnConStock),
                                     curNetoGravado, curNeto, blnFormatear);
    Currency iva;
    // Worked out rounded, whatever blnFormatear says. The call also replaces the value
    // curIVAAdicional returns.
    if (!blnNetoConIVA) iva = fnIVAComprobante(comprobante, true, blnConNoStock, blnConStock);

    QString letra;
    if (comprobante.encontrado()) {
        letra = texto(comprobante, QStringLiteral("Letra"));
        // Lines that add up to 0 take no discount or surcharge.
        if (!total.isZero()) {
            // Both percentages are taken on the same lines' total, not one after the other: 200
            // with a discount of 10 and a surcharge of 5 gives 200 - 20 + 10 = 190. The header's
            // fixed amounts are used only when both stock kinds are off.
            if (blnConNoStock || blnConStock)
                total = total - porcentaje(total, importe(comprobante, QStringLiteral("DescuentoPorc"))) +
                        porcentaje(total, importe(comprobante, QStringLiteral("RecargoPorc")));
            else
                total = total - importe(comprobante, QStringLiteral("DescuentoMonto")) +
                        importe(comprobante, QStringLiteral("RecargoMonto"));
        }
    }
    // Only letters with the VAT inside, asked for without it, lose it here: a "B" voucher of 121
    // at 21 without discounts gives 100.
    const Currency neto = enAME(letra) || blnNetoConIVA ? total : total - iva;
    return redondeado(neto, blnFormatear);
}

Currency fnIVAComprobante(std::int32_t lngNroInterno, bool blnPresupuesto, bool blnFormatear,
                          bool blnConNoStock, bool blnConStock) {
    LecturaComprobante comprobante(lngNroInterno, blnPresupuesto);
    return fnIVAComprobante(comprobante, blnFormatear, blnConNoStock, blnConStock);
}

Currency fnIVAComprobante(LecturaComprobante &comprobante, bool blnFormatear, bool blnConNoStock,
                          bool blnConStock) {
    // Cleared before any return, so a voucher that carries no VAT does not leave the additional
    // VAT of the one computed before it.
    g_curIVAAdicional = Currency();
    Currency iva;
    Currency ratioDescuento;
    Currency ratioRecargo;
    QString letra;
    long tipo = 0;
    long idLista = 0;
    // Without a header the ratios stay 0 and the letter stays empty, so the lines found are added
    // up as having the VAT on top.
    if (comprobante.encontrado()) {
        letra = texto(comprobante, QStringLiteral("Letra"));
        tipo = consultas::enteroDe(comprobante.valor(QStringLiteral("Tipo")), QStringLiteral("-1"));
        idLista = consultas::enteroDe(comprobante.valor(QStringLiteral("IdLista")), QStringLiteral("-1"));
        // Letter-X invoices and notes carry no VAT and no additional VAT.
        if (!esPresupuestoOPedido(tipo) && !enAME(letra) && !enBCT(letra)) return Currency();
        Currency t1;
        Currency t2;
        // The total of every line, even when the VAT is asked for one stock kind, because the
        // header's discount and surcharge amounts belong to the whole voucher. The two nets are
        // not needed here.
        Currency lineas = netoDeTodas(comprobante, t1, t2, true);
        // Keeps the divisions below from dividing by 0 when the lines add up to nothing.
        if (lineas.isZero()) lineas = Currency(1);
        // Turns the fixed amounts into percentages, so that the VAT of part of the lines takes
        // only its share: a discount of 12.10 on lines of 121 is 12.10 * 100 / 121 = 10.
        ratioDescuento = importe(comprobante, QStringLiteral("DescuentoMonto")) * 100 / lineas;
        ratioRecargo = importe(comprobante, QStringLiteral("RecargoMonto")) * 100 / lineas;
    }

    const Lineas lineas = lineasIVA(comprobante, blnConNoStock, blnConStock);
    // The list is the same for every line: one read of it does.
    if (esPresupuestoOPedido(tipo) && !lineas.empty()) letraDeLista(idLista, letra);
    // Must follow the price list step, which may have changed the letter: a quotation whose list
    // has the VAT inside counts as "B" from here on.
    const bool ivaAparte = enAME(letra);
    for (const LecturaComprobante::Linea &linea : lineas) {
        const Currency alicuota = importe(linea.Alic_IVA);
        Currency a = consultas::redondeoGeneral(importe(linea.Importe));
        if (!ivaAparte) a = redondeado(fnGenerales::ImporteSinIVA(a, alicuota), blnFormatear);
        // Half the rate on the line's price with VAT. A "B" line of 121 at 21 has a net of 100, so
        // it adds 21 * (100 * 1.21) / 2 / 100 = 12.705. This sum takes neither the discount and
        // surcharge nor the final rounding that the VAT gets below.
        g_curIVAAdicional += Currency::fromDouble(
            alicuota.toDouble() * (a.toDouble() * (alicuota.toDouble() / 100.0 + 1.0)) / 2.0 / 100.0);
        iva += porcentaje(a, alicuota);
    }
    iva = mMainTramvale::AplicarDescuentoRecargo(iva, ratioDescuento, ratioRecargo, 0);
    return redondeado(iva, blnFormatear);
}

// Holds the value of the last fnIVAComprobante run, including those made inside fnNetoComprobante
// and fnMontoComprobante. When fnMontoComprobante returns the stored amount it leaves this
// untouched, so the value may belong to an earlier voucher.
Currency curIVAAdicional() {
    return g_curIVAAdicional;
}

Currency fnOtrosImpuestos(std::int32_t lngNroInterno, bool blnPresupuesto) {
    // The answer is 0 without looking at the voucher, so no reading is built for it.
    if (blnPresupuesto) return Currency();
    return fnOtrosImpuestos(LecturaComprobante(lngNroInterno, false));
}

Currency fnOtrosImpuestos(const LecturaComprobante &comprobante) {
    if (comprobante.presupuesto()) return Currency();
    // Literals: no name is built for each look-up.
    static const QString columnas[] = {QStringLiteral("PercepcionIIBB"), QStringLiteral("PercepcionIVA"),
                                       QStringLiteral("ConceptosNoGrav"), QStringLiteral("ImpuestosInternos"),
                                       QStringLiteral("OtrosImpuestos")};
    Currency suma;
    if (comprobante.encontrado())
        for (const QString &columna : columnas) suma += importe(comprobante, columna);
    // Rounded once over the sum: with two general decimals, two taxes of 0.004 give 0.01, where
    // rounding each would give 0.
    return consultas::redondeoGeneral(suma);
}

Currency fnInteresComprobante(std::int32_t lngNroInterno, bool blnPresupuesto) {
    if (blnPresupuesto) return Currency();
    return interesDe(LecturaComprobante(lngNroInterno, false));
}

}  // namespace basfnMontoComprobante
