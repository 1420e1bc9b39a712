/*
 * Works out the amounts a voucher prints and makes its parts agree with its total. Leer takes the
 * total, net, taxes and VAT of the voucher and moves a small rounding difference into one of the
 * VAT amounts. Only then does it build the table by rate: ivaPorAlicuota sums the VAT of the
 * lines, and Repartir scales those sums to the VAT already settled. Sharing before that adjustment
 * would leave the rates some cents away from the printed VAT.
 */
#include "printing/ImportesImpresos.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/fnGeneralesImportes.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Conversions.h"
#include "session/EstadoSesion.h"
#include "vouchers/LecturaComprobante.h"
#include "vouchers/basfnMontoComprobante.h"

#include <algorithm>
#include <cmath>

using platform::Currency;

namespace importesimpresos {

namespace {

constexpr int kIvaTipoNoInscripto = 5;
// The largest gap still taken as rounding: a difference of 0.03 is absorbed, one of 0.06 is left
// visible.
constexpr double kRestoRedondeo = 0.05;

Currency centavos(Currency monto) {
    return consultas::redondeoGeneral(monto);
}

Currency importe(const QVariant &v) {
    return consultas::monedaDe(v, QStringLiteral("0"));
}

// The VAT of each rate before the header discount, as the writer works it out line by line.
TablaIVA ivaPorAlicuota(std::int32_t nroInterno, bool ivaAparte, Currency &excedida) {
    // Every entry starts at rate 0, which marks it as free.
    TablaIVA tabla{};
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT Importe, Alic_IVA FROM Facturas_Articulos WHERE NroInterno = ") +
                consultas::numero(nroInterno) + QStringLiteral(" ORDER BY ID"),
            *mMainTramvale::Sesion().ConexionPrincipal);
    for (; !rs.EOF_(); rs.moveNext()) {
        const Currency alicuota = importe(rs.value(QStringLiteral("Alic_IVA")));
        // A line at rate 0 carries no VAT, and its rate could not be told from a free entry.
        if (alicuota.isZero()) continue;
        Currency a = centavos(importe(rs.value(QStringLiteral("Importe"))));
        if (!ivaAparte) a = centavos(fnGenerales::ImporteSinIVA(a, alicuota));
        // The amount is not rounded to the cent here, because Repartir rounds once the shares are
        // known. A net of 200.00 at 21 gives 42.00.
        const Currency iva = Currency::fromDouble(a.toDouble() * alicuota.toDouble() / 100.0);
        // Finds the entry of this rate or else the first free one, so the used entries stay
        // together at the front. Repartir relies on this when it stops at the first rate 0.
        auto fila = std::find_if(tabla.begin(), tabla.end(), [&](const EntradaIVA &e) {
            return e.alicuota.raw() == alicuota.raw() || e.alicuota.isZero();
        });
        // When the table is full the line's VAT is left out and only the first such rate is
        // reported; Repartir still shares the whole VAT among the rates that did fit.
        if (fila == tabla.end()) {
            if (excedida.isZero()) excedida = alicuota;
            continue;
        }
        fila->alicuota = alicuota;
        fila->monto += iva;
    }
    return tabla;
}

}  // namespace

// Sharing 10.00 among three equal amounts gives 3.33 each, 9.99 in all, and the missing 0.01 makes
// the first one 3.34. On a tie the first rate counts as the largest. With no rates in the table
// nothing is shared.
void Repartir(TablaIVA &tabla, Currency total) {
    double base = 0;
    for (const EntradaIVA &e : tabla) base += e.monto.toDouble();
    // The largest amount is found before the next loop overwrites the amounts with their shares.
    EntradaIVA *mayor = nullptr;
    for (EntradaIVA &e : tabla)
        if (!e.alicuota.isZero() && (!mayor || e.monto.raw() > mayor->monto.raw())) mayor = &e;
    Currency repartido;
    for (EntradaIVA &e : tabla) {
        if (e.alicuota.isZero()) break;
        // Amounts that sum to 0 give no proportion: each share is then 0 and the largest rate
        // receives the whole total at the end.
        const double parte = base == 0 ? 0 : total.toDouble() * e.monto.toDouble() / base;
        e.monto = centavos(Currency::fromDouble(parte));
        repartido += e.monto;
    }
    if (mayor) mayor->monto += total - repartido;
}

ImportesImpresos Leer(std::int32_t nroInterno) {
    vouchers::LecturaComprobante c(nroInterno, false);
    ImportesImpresos r;
    const QVariant letraGuardada = c.valor(QStringLiteral("Letra"));
    // A null letter becomes an empty text, which contains() finds in any string, so both flags
    // below are true; where they are alternatives, ivaAparte wins.
    const QString letra = basFuncionesCompartidas::NullDefault(letraGuardada, QString());
    // The groups as the writer tests them: the stored letter searched in the group's text.
    const bool ivaAparte = QStringLiteral("AME").contains(letra);
    const bool ivaIncluido = QStringLiteral("BCT").contains(letra);

    Currency gravado, neto;
    const QVariant guardado = c.valor(QStringLiteral("MontoComprobante"));
    // The stored total has priority and is only rounded; it is calculated from the voucher when
    // none was stored.
    r.total = guardado.isNull() ? basfnMontoComprobante::fnMontoComprobante(c, true, false, true, true, true,
                                                                            true, gravado, neto, true, true)
                                : centavos(platform::CCur(guardado));
    r.neto = basfnMontoComprobante::fnNetoComprobante(c, true, true, true, gravado, neto, true) +
             centavos(importe(c.valor(QStringLiteral("InteresMonto"))));
    r.percepciones = basfnMontoComprobante::fnOtrosImpuestos(c);
    const Currency iva = basfnMontoComprobante::fnIVAComprobante(c, true, true, true);
    const bool categoria5 = !letraGuardada.isNull() && !c.valor(QStringLiteral("IVA_Tipo")).isNull() &&
                            platform::CLng(c.valor(QStringLiteral("IVA_Tipo"))) == kIvaTipoNoInscripto;
    // For letters with the VAT inside the price r.iva stays 0, and the local iva serves only to
    // share the table.
    if (ivaAparte) r.iva = iva;
    if (categoria5 && ivaAparte) r.ivaNoInscripto = centavos(iva / 2);
    if (categoria5 && ivaIncluido) r.ivaNoInscripto = centavos(basfnMontoComprobante::curIVAAdicional());

    // The cents the rounding of the stored total left go to the additional VAT when there is one,
    // else to the VAT shown apart, so that the printed parts add up to the total. A larger gap
    // means the voucher changed after its total was stored: the parts then show it.
    const Currency resto = r.total - r.neto - r.iva - r.ivaNoInscripto - r.percepciones;
    // A total of 121.00 with a net of 100.00 and a VAT of 20.99 leaves 0.01, which makes the VAT
    // 21.00. The empty branch leaves larger gaps untouched. Letters with the VAT inside and no
    // category 5 have no part that takes the difference.
    if (std::abs(resto.toDouble()) > kRestoRedondeo) {
    } else if (categoria5 && (ivaAparte || ivaIncluido))
        r.ivaNoInscripto += resto;
    else if (ivaAparte)
        r.iva += resto;

    // Letters outside both groups keep an empty table.
    if (ivaAparte || ivaIncluido) {
        r.tabla = ivaPorAlicuota(nroInterno, ivaAparte, r.alicuotaExcedida);
        Repartir(r.tabla, ivaAparte ? r.iva : iva);
    }
    return r;
}

}  // namespace importesimpresos
