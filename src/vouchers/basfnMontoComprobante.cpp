#include "vouchers/basfnMontoComprobante.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/basVornCommonCotizacion.h"
#include "common/fnGeneralesImportes.h"
#include "common/mMainTramvaleDescuentos.h"
#include "platform/runtime/Conversions.h"
#include "session/EstadoSesion.h"
#include "vouchers/EnlaceComprobante.h"

namespace basfnMontoComprobante {

using consultas::Consulta;
using consultas::numero;
using platform::Currency;

namespace {

// Left by fnIVAComprobante for fnMontoComprobante, which reads it right after the call.
Currency g_curIVAAdicional;

const QString &tablaDe(bool blnPresupuesto) {
    return blnPresupuesto ? EnlaceComprobante::TablaPresupuestos : EnlaceComprobante::TablaFacturas;
}

QString cabecera(const QString &columnas, bool blnPresupuesto, std::int32_t nroInterno) {
    return QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") + tablaDe(blnPresupuesto) +
           QStringLiteral(" WHERE NroInterno=") + numero(nroInterno);
}

// The VAT groups are tested by searching the letter in the group's text, as the family does, so an
// empty letter belongs to both.
bool enAME(const QString &letra) {
    return QStringLiteral("AME").contains(letra);
}
bool enBCT(const QString &letra) {
    return QStringLiteral("BCT").contains(letra);
}

bool esPresupuestoOPedido(long tipo) {
    return tipo == 10 || tipo == 13 || tipo == 14 || tipo == 15;
}

Currency importe(Consulta &consulta, const QString &columna) {
    return consultas::monedaDe(consulta.valor(columna), QStringLiteral("0"));
}

QString texto(Consulta &consulta, const QString &columna) {
    return basFuncionesCompartidas::NullDefault(consulta.valor(columna), QString());
}

Currency redondeado(Currency valor, bool redondear) {
    return redondear ? consultas::redondeoGeneral(valor) : valor;
}

// A percentage of an amount, computed in floating point and kept to four decimals.
Currency porcentaje(Currency monto, Currency tasa) {
    return Currency::fromDouble(monto.toDouble() * tasa.toDouble() / 100.0);
}

// The line filter by the products' BajaStock of the net: with both kinds off the second filter
// wins, as the family always had it.
QString filtroStockNeto(bool blnConNoStock, bool blnConStock, QString &uniones) {
    QString filtro = QStringLiteral(" ");
    uniones = QStringLiteral(" ");
    if (!blnConNoStock) {
        uniones = QStringLiteral(" , productos p ");
        filtro = QStringLiteral(" AND p.idproducto = fa.idproducto AND p.bajastock <> 'N' ");
    }
    if (!blnConStock) {
        uniones = QStringLiteral(" , productos p ");
        filtro = QStringLiteral(" AND p.idproducto = fa.idproducto AND p.bajastock <> 'S' ");
    }
    return filtro;
}

QString lineasIVA(std::int32_t nroInterno, bool blnPresupuesto, bool blnConNoStock, bool blnConStock) {
    const QString &tabla = tablaDe(blnPresupuesto);
    if (blnConNoStock && blnConStock)
        return QStringLiteral("SELECT GNE, Alic_IVA, Importe FROM ") + tabla +
               QStringLiteral("_Articulos WHERE NroInterno=") + numero(nroInterno);
    return QStringLiteral("SELECT pa.GNE, pa.Alic_IVA, pa.Importe FROM ") + tabla +
           QStringLiteral("_Articulos pa, Productos p WHERE pa.IdProducto=p.IdProducto AND pa.NroInterno=") +
           numero(nroInterno) +
           (blnConNoStock ? QStringLiteral(" AND p.BajaStock='N' ")
                          : QStringLiteral(" AND p.BajaStock='S' "));
}

// A quotation or order takes the VAT group of its price list: "B" (VAT inside) for a list with
// IvaIncluido "S", "A" for any other; a missing list keeps the letter.
void letraDeLista(long idLista, QString &letra) {
    Consulta lista(QStringLiteral("SELECT IvaIncluido FROM Listas_Precios WHERE IdLista = ") +
                   numero(idLista));
    if (lista.vacia()) return;
    const QString ivaIncluido = texto(lista, QStringLiteral("IvaIncluido")).trimmed().toUpper();
    letra = ivaIncluido == QLatin1String("S") ? QStringLiteral("B") : QStringLiteral("A");
}

Currency cotizacion(Consulta &cabeceraMoneda) {
    const QVariant fecha = cabeceraMoneda.valor(QStringLiteral("Fecha"));
    if (fecha.isNull()) return Currency(1);
    const QVariant moneda = cabeceraMoneda.valor(QStringLiteral("Moneda"));
    std::int32_t codigo = moneda.isNull() ? std::int32_t(mMainTramvale::Sesion().MonedaCorrienteActual)
                                          : platform::CLng(moneda);
    QDateTime dia = platform::CDate(fecha);
    const Currency q = basVornCommon::CotizacionDelDia(codigo, dia);
    return q.isZero() ? Currency(1) : q;
}

// IVA_Tipo 5 customers: with the VAT inside the lines the VAT counted becomes the additional VAT;
// with the VAT on top it grows by half. IVA_Tipo and the letter are tested as stored: a Null in
// either never matches.
Currency ivaTipo5(std::int32_t nroInterno, bool blnPresupuesto, bool blnFormatear, Consulta &datos,
                  Currency iva) {
    const QVariant tipoIva = datos.valor(QStringLiteral("IVA_Tipo"));
    const QVariant letra = datos.valor(QStringLiteral("Letra"));
    if (tipoIva.isNull() || letra.isNull() || platform::CLng(tipoIva) != 5) return iva;
    if (enBCT(letra.toString())) {
        fnIVAComprobante(nroInterno, blnPresupuesto, blnFormatear, true, true);
        iva = g_curIVAAdicional;
    }
    if (enAME(letra.toString())) iva = iva + iva / 2;
    return iva;
}

}  // namespace

Currency fnMontoComprobante(std::int32_t lngNroInterno, bool blnConIVA, bool blnPresupuesto,
                            bool blnEnMonedaCorriente, bool vntConOtrosImpuestos, bool blnConNoStock,
                            bool blnConStock, bool blnIVATipo5, Currency &curNetoGravado, Currency &curNeto,
                            bool blnFormatear, bool blnRecalcular) {
    if (!blnRecalcular) blnRecalcular = mMainTramvale::Sesion().RecalcularSiempreMontoComprobante;

    {
        Consulta guardado(
            cabecera(QStringLiteral("MontoComprobante, ImpNeto"), blnPresupuesto, lngNroInterno));
        const bool montoCompleto =
            blnConIVA && vntConOtrosImpuestos && blnConNoStock && blnConStock && blnIVATipo5;
        if (!blnRecalcular && montoCompleto && !guardado.vacia() &&
            !guardado.valor(QStringLiteral("MontoComprobante")).isNull()) {
            curNetoGravado = importe(guardado, QStringLiteral("ImpNeto"));
            curNeto = curNetoGravado;
            return platform::CCur(guardado.valor(QStringLiteral("MontoComprobante")));
        }
    }

    const Currency neto = fnNetoComprobante(lngNroInterno, blnConNoStock, blnConStock, blnPresupuesto, true,
                                            curNetoGravado, curNeto, blnFormatear);

    Consulta datos(QStringLiteral("SELECT Fecha, Letra, IVA_Tipo, Moneda, MonedaCotizacion FROM ") +
                   tablaDe(blnPresupuesto) + QStringLiteral(" WHERE NroInterno = ") + numero(lngNroInterno));
    const bool encontrado = !datos.vacia();
    const QString letra = encontrado ? texto(datos, QStringLiteral("Letra")) : QString();

    Currency iva;
    if (blnPresupuesto) {
        if (blnConIVA) iva = fnIVAComprobante(lngNroInterno, true, blnFormatear, true, true);
    } else if (enAME(letra) == blnConIVA) {
        // With the VAT on top it is added when asked; with the VAT inside the lines it is taken
        // out when the amount is asked without it.
        iva = fnIVAComprobante(lngNroInterno, false, blnFormatear, blnConNoStock, blnConStock);
    }
    if (blnIVATipo5 && encontrado) iva = ivaTipo5(lngNroInterno, blnPresupuesto, blnFormatear, datos, iva);

    Currency otros;
    if (!blnPresupuesto && vntConOtrosImpuestos) otros = fnOtrosImpuestos(lngNroInterno, false);
    const Currency interes = fnInteresComprobante(lngNroInterno, blnPresupuesto);
    const Currency q = blnEnMonedaCorriente && encontrado ? cotizacion(datos) : Currency(1);

    const Currency monto = blnPresupuesto || enAME(letra) || blnConIVA ? (neto + iva + otros + interes) * q
                                                                       : (neto - iva - otros + interes) * q;
    return redondeado(monto, blnFormatear);
}

Currency fnNetoItems(std::int32_t lngNroInterno, bool blnConNoStock, bool blnConStock, bool blnPresupuesto,
                     Currency &curNetoGravado, Currency &curNeto, bool blnFormatear) {
    QString letra;
    Currency descuento;
    Currency recargo;
    {
        Consulta datos(
            cabecera(QStringLiteral("Letra, DescuentoPorc, RecargoPorc"), blnPresupuesto, lngNroInterno));
        if (!datos.vacia()) {
            letra = texto(datos, QStringLiteral("Letra"));
            descuento = importe(datos, QStringLiteral("DescuentoPorc"));
            recargo = importe(datos, QStringLiteral("RecargoPorc"));
        }
    }

    QString uniones;
    const QString filtro = filtroStockNeto(blnConNoStock, blnConStock, uniones);
    Consulta lineas(QStringLiteral("SELECT GNE, Importe, Alic_IVA FROM ") + tablaDe(blnPresupuesto) +
                    QStringLiteral("_Articulos fa ") + uniones + QStringLiteral(" WHERE fa.NroInterno=") +
                    numero(lngNroInterno) + filtro);
    Currency total;
    for (auto &rs = lineas.rs(); !rs.EOF_(); rs.moveNext()) {
        Currency a = consultas::redondeoGeneral(importe(lineas, QStringLiteral("Importe")));
        total += a;
        if (!enAME(letra)) a = fnGenerales::ImporteSinIVA(a, importe(lineas, QStringLiteral("Alic_IVA")));
        if (texto(lineas, QStringLiteral("GNE")) == QLatin1String("G")) curNetoGravado += a;
        curNeto += a;
    }
    curNetoGravado = mMainTramvale::AplicarDescuentoRecargo(curNetoGravado, descuento, recargo, 1);
    curNeto = mMainTramvale::AplicarDescuentoRecargo(curNeto, descuento, recargo, 1);
    return redondeado(total, blnFormatear);
}

Currency fnNetoComprobante(std::int32_t lngNroInterno, bool blnConNoStock, bool blnConStock,
                           bool blnPresupuesto, bool blnNetoConIVA, Currency &curNetoGravado,
                           Currency &curNeto, bool blnFormatear) {
    curNetoGravado = Currency();
    curNeto = Currency();
    Currency total = fnNetoItems(lngNroInterno, blnConNoStock, blnConStock, blnPresupuesto, curNetoGravado,
                                 curNeto, blnFormatear);
    Currency iva;
    if (!blnNetoConIVA)
        iva = fnIVAComprobante(lngNroInterno, blnPresupuesto, true, blnConNoStock, blnConStock);

    Consulta datos(
        cabecera(QStringLiteral("Letra, DescuentoMonto, RecargoMonto, DescuentoTotal , DescuentoPorc, "
                                "RecargoPorc"),
                 blnPresupuesto, lngNroInterno));
    QString letra;
    if (!datos.vacia()) {
        letra = texto(datos, QStringLiteral("Letra"));
        // Lines that add up to 0 take no discount or surcharge.
        if (!total.isZero()) {
            if (blnConNoStock || blnConStock)
                total = total - porcentaje(total, importe(datos, QStringLiteral("DescuentoPorc"))) +
                        porcentaje(total, importe(datos, QStringLiteral("RecargoPorc")));
            else
                total = total - importe(datos, QStringLiteral("DescuentoMonto")) +
                        importe(datos, QStringLiteral("RecargoMonto"));
        }
    }
    const Currency neto = enAME(letra) || blnNetoConIVA ? total : total - iva;
    return redondeado(neto, blnFormatear);
}

Currency fnIVAComprobante(std::int32_t lngNroInterno, bool blnPresupuesto, bool blnFormatear,
                          bool blnConNoStock, bool blnConStock) {
    g_curIVAAdicional = Currency();
    Currency iva;
    Currency ratioDescuento;
    Currency ratioRecargo;
    QString letra;
    long tipo = 0;
    long idLista = 0;
    {
        Consulta datos(
            cabecera(QStringLiteral("Tipo,IdLista, Letra, DescuentoMonto, RecargoMonto, DescuentoTotal, "
                                    "RecargoTotal"),
                     blnPresupuesto, lngNroInterno));
        if (!datos.vacia()) {
            letra = texto(datos, QStringLiteral("Letra"));
            tipo = consultas::enteroDe(datos.valor(QStringLiteral("Tipo")), QStringLiteral("-1"));
            idLista = consultas::enteroDe(datos.valor(QStringLiteral("IdLista")), QStringLiteral("-1"));
            // Letter-X invoices and notes carry no VAT and no additional VAT.
            if (!esPresupuestoOPedido(tipo) && !enAME(letra) && !enBCT(letra)) return Currency();
            Currency t1;
            Currency t2;
            Currency lineas = fnNetoItems(lngNroInterno, true, true, blnPresupuesto, t1, t2, true);
            if (lineas.isZero()) lineas = Currency(1);
            ratioDescuento = importe(datos, QStringLiteral("DescuentoMonto")) * 100 / lineas;
            ratioRecargo = importe(datos, QStringLiteral("RecargoMonto")) * 100 / lineas;
        }
    }

    Consulta lineas(lineasIVA(lngNroInterno, blnPresupuesto, blnConNoStock, blnConStock));
    for (auto &rs = lineas.rs(); !rs.EOF_(); rs.moveNext()) {
        const Currency alicuota = importe(lineas, QStringLiteral("Alic_IVA"));
        Currency a = consultas::redondeoGeneral(importe(lineas, QStringLiteral("Importe")));
        if (esPresupuestoOPedido(tipo)) letraDeLista(idLista, letra);
        if (!enAME(letra)) a = redondeado(fnGenerales::ImporteSinIVA(a, alicuota), blnFormatear);
        g_curIVAAdicional += Currency::fromDouble(
            alicuota.toDouble() * (a.toDouble() * (alicuota.toDouble() / 100.0 + 1.0)) / 2.0 / 100.0);
        iva += porcentaje(a, alicuota);
    }
    iva = mMainTramvale::AplicarDescuentoRecargo(iva, ratioDescuento, ratioRecargo, 0);
    return redondeado(iva, blnFormatear);
}

Currency curIVAAdicional() {
    return g_curIVAAdicional;
}

Currency fnOtrosImpuestos(std::int32_t lngNroInterno, bool blnPresupuesto) {
    if (blnPresupuesto) return Currency();
    Consulta datos(
        cabecera(QStringLiteral("PercepcionIIBB, PercepcionIVA, ConceptosNoGrav, ImpuestosInternos, "
                                "OtrosImpuestos"),
                 false, lngNroInterno));
    Currency suma;
    if (!datos.vacia())
        for (const char *columna :
             {"PercepcionIIBB", "PercepcionIVA", "ConceptosNoGrav", "ImpuestosInternos", "OtrosImpuestos"})
            suma += importe(datos, QString::fromLatin1(columna));
    return consultas::redondeoGeneral(suma);
}

Currency fnInteresComprobante(std::int32_t lngNroInterno, bool blnPresupuesto) {
    if (blnPresupuesto) return Currency();
    Consulta datos(cabecera(QStringLiteral("InteresMonto"), false, lngNroInterno));
    return consultas::redondeoGeneral(datos.vacia() ? Currency()
                                                    : importe(datos, QStringLiteral("InteresMonto")));
}

}  // namespace basfnMontoComprobante
