/*
 * Checks the amounts worked out for a voucher (net, VAT, other taxes, interest and total) on both
 * bases. Each test writes headers and lines straight into Facturas or Presupuestos, calls the
 * functions of basfnMontoComprobante and compares the result with figures worked out by hand.
 * Products go in first, because the lines counted can depend on whether their product discharges
 * stock. The session's settings and the additional VAT left by the last calculation are state
 * outside the call, so some checks depend on the order of the calls before them.
 */
#include "ComprobantesFixture.h"

#include "vouchers/LecturaComprobante.h"
#include "vouchers/basfnMontoComprobante.h"

using namespace vouchertest;
using platform::Currency;
namespace monto = basfnMontoComprobante;

namespace {

// Expected amounts are written with a decimal comma and parsed straight to Currency, without
// passing through a double. Values meant for the SQL of a header or a line use a point instead.
Currency c(const char *texto) {
    return Currency::parse(QString::fromLatin1(texto));
}

class Montos : public ComprobantesTest {
protected:
    // Products 1, 2 and 3 discharge stock "S", "N" and Null.
    void productos() {
        producto(1, "S");
        producto(2, "N");
        producto(3, nullptr);
    }

    // The amount as the voucher writer asks it (everything, recomputed) or without VAT.
    Currency total(int nro, bool conIVA, bool formatear = true, bool presupuesto = false) {
        // The function returns these two by reference along with the total, and they are dropped
        // here. Tests that need them call it directly.
        Currency gravado, neto;
        // The last argument is false, where the calls that must ignore a stored total pass true.
        // Tests that ask here for the total with VAT therefore leave MontoComprobante unset, set
        // it to Null or turn on RecalcularSiempreMontoComprobante.
        return monto::fnMontoComprobante(nro, conIVA, presupuesto, false, true, true, true, true, gravado,
                                         neto, formatear, false);
    }
};

// One header with two lines and the amounts expected of it. The discount and surcharge amounts
// match their percentages of the lines: 10 % of 200 is 20, and with VAT inside 10 % of 231,5 is
// 23,15.
struct CasoLetra {
    const char *nombre;
    const char *letra;
    bool ivaAdentro;  // lines of 121 at 21 % and 110,5 at 10,5 % instead of 100 and 100
    const char *descuentoPorc, *descuentoMonto, *recargoPorc, *recargoMonto;
    bool otrosEInteres;  // perceptions and taxes 7,25, interest 12,34
    const char *conIVA, *sinIVA, *neto;
};

TEST_P(Montos, EveryLetterWithDiscountSurchargeTaxesAndInterest) {
    // Second case: 200 less 20 plus 10 is a net of 190. The VAT of 31,5 shrinks in the same
    // proportion, 190 / 200, to 29,93. Adding 7,25 of taxes and 12,34 of interest gives 239,52.
    // Letter B with VAT inside starts from 231,5 and its net still comes out at 180.
    const CasoLetra casos[] = {
        {"A discount", "A", false, "10", "20", "0", "0", false, "208,35", "180", "180"},
        {"A discount and surcharge", "A", false, "10", "20", "5", "10", true, "239,52", "209,59", "190"},
        {"M as A", "M", false, "10", "20", "5", "10", true, "239,52", "209,59", "190"},
        {"E as A", "E", false, "10", "20", "5", "10", true, "239,52", "209,59", "190"},
        {"B discount", "B", true, "10", "23.15", "0", "0", true, "227,94", "185,09", "180"},
        {"C surcharge", "C", true, "0", "0", "5", "11.575", false, "243,08", "210", "210"},
        {"X carries no VAT", "X", true, "10", "23.15", "0", "0", true, "227,94", "213,44", "180"},
    };
    productos();
    int nro = 0;
    for (const CasoLetra &caso : casos) {
        ++nro;
        // The stored total of 999999 matches no case, so it would be noticed at once if it were
        // returned instead of the recomputed amount.
        cabecera("Facturas", nro,
                 {{"Tipo", "1"},
                  {"Letra", sql(caso.letra)},
                  {"DescuentoPorc", caso.descuentoPorc},
                  {"DescuentoMonto", caso.descuentoMonto},
                  {"RecargoPorc", caso.recargoPorc},
                  {"RecargoMonto", caso.recargoMonto},
                  {"PercepcionIIBB", caso.otrosEInteres ? "3.5" : "0"},
                  {"PercepcionIVA", caso.otrosEInteres ? "1" : "0"},
                  {"ConceptosNoGrav", caso.otrosEInteres ? "2" : "0"},
                  {"ImpuestosInternos", caso.otrosEInteres ? "0.5" : "0"},
                  {"OtrosImpuestos", caso.otrosEInteres ? "0.25" : "0"},
                  {"InteresMonto", caso.otrosEInteres ? "12.34" : "0"},
                  {"MontoComprobante", "999999"}});
        linea("Facturas", nro, 1, 0, "1", caso.ivaAdentro ? "121" : "100", "21");
        linea("Facturas", nro, 2, 0, "1", caso.ivaAdentro ? "110.5" : "100", "10.5");

        Currency gravado, neto;
        EXPECT_EQ(monto::fnMontoComprobante(nro, true, false, false, true, true, true, true, gravado, neto,
                                            true, true),
                  c(caso.conIVA))
            << caso.nombre;
        EXPECT_EQ(neto, c(caso.neto)) << caso.nombre;
        // No line here is exempt, so the taxed net and the whole net are the same.
        EXPECT_EQ(gravado, c(caso.neto)) << caso.nombre;
        EXPECT_EQ(total(nro, false), c(caso.sinIVA)) << caso.nombre;
    }
}

TEST_P(Montos, RoundingOnlyWhenAskedAndInterestCountsOnce) {
    productos();
    cabecera("Facturas", 1, {{"Tipo", "1"}, {"Letra", "'A'"}, {"RecargoPorc", "5"}, {"RecargoMonto", "10"}});
    linea("Facturas", 1, 1, 0, "1", "100", "21");
    linea("Facturas", 1, 2, 0, "1", "100", "10.5");
    EXPECT_EQ(total(1, true, true), c("243,08"));    // 210 + 33,075 rounded
    EXPECT_EQ(total(1, true, false), c("243,075"));  // 210 + 33,075

    // The interest is added after the VAT is taken out of the price: 121 holds 100 and 21, so the
    // total is 110 without VAT and 131 with it. Counted twice, the interest would give 120 and
    // 141.
    cabecera("Facturas", 2, {{"Tipo", "1"}, {"Letra", "'B'"}, {"InteresMonto", "10"}});
    linea("Facturas", 2, 1, 0, "1", "121", "21");
    EXPECT_EQ(total(2, false, true), c("110"));
    EXPECT_EQ(total(2, false, false), c("110"));
    EXPECT_EQ(total(2, true), c("131"));
}

TEST_P(Montos, StoredAmountComesBackUnlessRecomputedOrPartial) {
    productos();
    // The stored figures are far from the 121 that the line gives, so each result tells which way
    // was taken.
    cabecera("Facturas", 1,
             {{"Tipo", "1"}, {"Letra", "'A'"}, {"MontoComprobante", "1000.005"}, {"ImpNeto", "826.45"}});
    linea("Facturas", 1, 1, 0, "1", "100", "21");

    Currency gravado, neto;
    // The stored total comes back with its three decimals even though rounding is asked for, and
    // both nets come from ImpNeto.
    EXPECT_EQ(
        monto::fnMontoComprobante(1, true, false, true, true, true, true, true, gravado, neto, true, false),
        c("1000,005"));
    EXPECT_EQ(gravado, c("826,45"));
    EXPECT_EQ(neto, c("826,45"));

    EXPECT_EQ(
        monto::fnMontoComprobante(1, true, false, false, true, true, true, true, gravado, neto, true, true),
        c("121"));
    EXPECT_EQ(neto, c("100"));
    EXPECT_EQ(total(1, false), c("100"));  // asked without VAT
    EXPECT_EQ(
        monto::fnMontoComprobante(1, true, false, false, true, true, false, true, gravado, neto, true, false),
        Currency(0));  // a partial amount: no line of a product that discharges no stock

    sesion.RecalcularSiempreMontoComprobante = true;
    EXPECT_EQ(total(1, true), c("121"));
    // Put back before the next check, so that there it is the Null total, and not this setting,
    // that causes the recomputing.
    sesion.RecalcularSiempreMontoComprobante = false;

    ejecutar("UPDATE Facturas SET MontoComprobante = NULL WHERE NroInterno = 1");
    EXPECT_EQ(total(1, true), c("121"));
}

TEST_P(Montos, IvaTipo5AddsHalfOnTopOrTheAdditionalVatInside) {
    productos();
    // Prices without VAT: 100 plus 21 plus half of that VAT, 10,5, gives 131,5.
    cabecera("Facturas", 1, {{"Tipo", "1"}, {"Letra", "'A'"}, {"IVA_Tipo", "5"}});
    linea("Facturas", 1, 1, 0, "1", "100", "21");
    EXPECT_EQ(total(1, true), c("131,5"));

    // With VAT inside, the additional VAT is 10,5 % of the full 121, that is 12,705, added on top:
    // 133,705, or 133,71 rounded.
    cabecera("Facturas", 2, {{"Tipo", "1"}, {"Letra", "'B'"}, {"IVA_Tipo", "5"}});
    linea("Facturas", 2, 1, 0, "1", "121", "21");
    EXPECT_EQ(total(2, true, false), c("133,705"));
    // This value is left behind by the latest calculation, so it has to be read before another
    // voucher is worked out.
    EXPECT_EQ(monto::curIVAAdicional(), c("12,705"));
    EXPECT_EQ(total(2, true, true), c("133,71"));

    // The rule reads IVA_Tipo and the letter as stored: a Null letter never matches.
    cabecera("Facturas", 3, {{"Tipo", "1"}, {"IVA_Tipo", "5"}});
    linea("Facturas", 3, 1, 0, "1", "100", "21");
    EXPECT_EQ(total(3, true), c("121"));

    // A letter-X invoice has no VAT and no additional VAT, whatever the last voucher left.
    cabecera("Facturas", 4, {{"Tipo", "1"}, {"Letra", "'X'"}});
    linea("Facturas", 4, 1, 0, "1", "121", "21");
    EXPECT_EQ(monto::fnIVAComprobante(4, false, true, true, true), Currency(0));
    EXPECT_EQ(monto::curIVAAdicional(), Currency(0));
}

TEST_P(Montos, QuotationsTakeTheVatGroupOfTheirPriceList) {
    productos();
    // The flag is written once in lower case and once in upper case, and both must be understood.
    ejecutar({"INSERT INTO Listas_Precios (IdLista, Numero, IvaIncluido) VALUES (1, '1', 's')",
              "INSERT INTO Listas_Precios (IdLista, Numero, IvaIncluido) VALUES (2, '2', 'N')"});
    // A price of 121 holds 21 of VAT when the list includes it, and carries 25,41 on top when it
    // does not. Under the first list the VAT is 21 but letter A takes 121 as the net, hence 142.
    const struct {
        int lista;
        const char *letra;
        const char *iva;
        const char *monto;
    } casos[] = {
        {1, "A", "21", "142"},        // VAT inside by the list; the net keeps letter A
        {2, "X", "25,41", "146,41"},  // VAT on top by the list
        {9, "X", "21", "142"},        // no list: the quotation's own letter
    };
    int nro = 0;
    for (const auto &caso : casos) {
        cabecera("Presupuestos", ++nro,
                 {{"Tipo", "13"}, {"Letra", sql(caso.letra)}, {"IdLista", QString::number(caso.lista)}});
        linea("Presupuestos", nro, 1, 0, "1", "121", "21");
        EXPECT_EQ(monto::fnIVAComprobante(nro, true, true, true, true), c(caso.iva)) << caso.lista;
        EXPECT_EQ(total(nro, true, true, true), c(caso.monto)) << caso.lista;
        EXPECT_EQ(total(nro, false, true, true), c("121")) << caso.lista;
    }
    // Quotations have no other taxes nor interest, even when Facturas has a row of that number.
    cabecera("Facturas", 1, {{"Tipo", "1"}, {"PercepcionIIBB", "5"}, {"InteresMonto", "3"}});
    EXPECT_EQ(monto::fnOtrosImpuestos(1, true), Currency(0));
    EXPECT_EQ(monto::fnInteresComprobante(1, true), Currency(0));
    EXPECT_EQ(monto::fnOtrosImpuestos(1, false), Currency(5));
    EXPECT_EQ(monto::fnInteresComprobante(1, false), Currency(3));
}

TEST_P(Montos, LinesFilteredByStockAndZeroTotals) {
    productos();
    // The percentage gives a discount of 16 on these 160, while the stored amount is 7. They
    // disagree on purpose, so each expected figure shows which of the two was used.
    cabecera("Facturas", 1,
             {{"Tipo", "1"}, {"Letra", "'A'"}, {"DescuentoPorc", "10"}, {"DescuentoMonto", "7"}});
    linea("Facturas", 1, 1, 0, "1", "100", "21");
    linea("Facturas", 1, 2, 0, "1", "50", "10.5");
    linea("Facturas", 1, 3, 0, "1", "10", "27");
    const struct {
        bool conNoStock, conStock;
        const char *neto, *iva;
    } casos[] = {
        {true, true, "144", "27,68"},   // 160 less 10 %; VAT 28,95 less 7 / 160 of it
        {true, false, "45", "5,02"},    // not "S" (Null left out by the comparison); VAT only "N"
        {false, true, "90", "20,08"},   // not "N"; VAT only "S"
        {false, false, "43", "20,08"},  // net of lines not "S" less the stored amount; VAT of "S"
    };
    for (const auto &caso : casos) {
        Currency gravado, neto;
        EXPECT_EQ(
            monto::fnNetoComprobante(1, caso.conNoStock, caso.conStock, false, true, gravado, neto, true),
            c(caso.neto))
            << caso.conNoStock << caso.conStock;
        EXPECT_EQ(monto::fnIVAComprobante(1, false, true, caso.conNoStock, caso.conStock), c(caso.iva))
            << caso.conNoStock << caso.conStock;
    }

    // Lines that add up to 0: no discount on the net, and the VAT ratios divide by 1.
    cabecera("Facturas", 2,
             {{"Tipo", "1"}, {"Letra", "'A'"}, {"DescuentoPorc", "10"}, {"DescuentoMonto", "0.05"}});
    linea("Facturas", 2, 1, 0, "1", "100", "21");
    linea("Facturas", 2, 1, 0, "1", "-100", "10.5");
    Currency gravado, neto;
    EXPECT_EQ(monto::fnNetoComprobante(2, true, true, false, true, gravado, neto, true), Currency(0));
    EXPECT_EQ(monto::fnIVAComprobante(2, false, false, true, true), c("9,975"));

    // A voucher that does not exist.
    gravado = neto = Currency(7);
    EXPECT_EQ(
        monto::fnMontoComprobante(99, true, false, true, true, true, true, true, gravado, neto, true, true),
        Currency(0));
    EXPECT_EQ(gravado, Currency(0));
    EXPECT_EQ(neto, Currency(0));
}

// One reading serves the several amounts of a save: what it worked out follows every header value
// changed on it afterwards, as a reading of the same values worked out anew.
TEST_P(Montos, AReadingFollowsTheHeaderValuesChangedOnIt) {
    productos();
    cabecera("Facturas", 1,
             {{"Tipo", "1"}, {"Letra", "'A'"}, {"DescuentoPorc", "10"}, {"DescuentoMonto", "7"}});
    linea("Facturas", 1, 1, 0, "1", "100.006", "21");
    // The only exempt line of these tests: it makes the taxed net differ from the whole net, so a
    // mix-up between the two shows.
    linea("Facturas", 1, 2, 0, "1", "50", "10.5", "E");
    vouchers::LecturaComprobante lectura(1, false);
    // Builds a second reading from the header values and lines that the first holds now, with
    // nothing worked out yet, and requires the same amounts from both. Rounded and unrounded
    // amounts are asked in turn of the same reading, so a figure kept for one must not be given
    // for the other.
    const auto comoNueva = [&](const char *paso) {
        vouchers::LecturaComprobante nueva(
            1, false, [&](const QString &columna) { return lectura.valor(columna); }, lectura.lineas());
        for (const bool formatear : {true, false}) {
            Currency gravado, neto, gravadoNueva, netoNueva;
            EXPECT_EQ(monto::fnNetoComprobante(lectura, true, true, true, gravado, neto, formatear),
                      monto::fnNetoComprobante(nueva, true, true, true, gravadoNueva, netoNueva, formatear))
                << paso << formatear;
            EXPECT_EQ(gravado, gravadoNueva) << paso << formatear;
            EXPECT_EQ(neto, netoNueva) << paso << formatear;
            EXPECT_EQ(monto::fnIVAComprobante(lectura, formatear, true, true),
                      monto::fnIVAComprobante(nueva, formatear, true, true))
                << paso << formatear;
            EXPECT_EQ(monto::fnMontoComprobante(lectura, true, false, true, true, true, true, gravado, neto,
                                                formatear, true),
                      monto::fnMontoComprobante(nueva, true, false, true, true, true, true, gravadoNueva,
                                                netoNueva, formatear, true))
                << paso << formatear;
        }
    };
    comoNueva("as read");
    Currency gravado, neto;
    EXPECT_EQ(monto::fnNetoComprobante(lectura, true, true, true, gravado, neto, true), c("135,01"));
    EXPECT_EQ(gravado, c("90,01"));  // the taxed line less 10 %, rounded
    EXPECT_EQ(neto, c("135,01"));

    // Changes the value on the reading alone, not in the table. The changes add up: by the letter
    // step the reading also carries the 20 % discount and the 5 % surcharge.
    lectura.fijar(QStringLiteral("DescuentoPorc"), 20.0);
    comoNueva("discount");
    monto::fnNetoComprobante(lectura, true, true, true, gravado, neto, true);
    // The line is rounded before the discount: 100,006 becomes 100,01, and less 20 % that is
    // 80,01. Taking the discount first would give 80,00.
    EXPECT_EQ(gravado, c("80,01"));
    lectura.fijar(QStringLiteral("RecargoPorc"), 5.0);
    comoNueva("surcharge");
    lectura.fijar(QStringLiteral("Letra"), QStringLiteral("B"));
    comoNueva("letter");
    // A Null percentage must also replace what was worked out with the 20 % set earlier.
    lectura.fijar(QStringLiteral("DescuentoPorc"), QVariant());
    comoNueva("no discount");
}

TEST_P(Montos, QuoteOfTheVoucherDayWhenAsked) {
    productos();
    // The quote used is the latest one not after the voucher's date: on the 10th it is that of the
    // 1st, 121 x 850 = 102850, and on the 12th that same day's, 121 x 900 = 108900.
    ejecutar(
        {"INSERT INTO CotizacionMoneda (CodMoneda, Fecha, Cotizacion) VALUES (2, '2024-03-01 00:00:00', 850)",
         "INSERT INTO CotizacionMoneda (CodMoneda, Fecha, Cotizacion) VALUES (2, '2024-03-12 00:00:00', 900)",
         "INSERT INTO CotizacionMoneda (CodMoneda, Fecha, Cotizacion) VALUES (3, '2024-03-01 00:00:00', 0)"});
    // Stands in for the currency of a voucher whose Moneda is Null, as in the second case.
    sesion.MonedaCorrienteActual = 2;
    const struct {
        const char *moneda, *fecha, *esperado;
    } casos[] = {
        {"2", "'2024-03-10 00:00:00'", "102850"},
        {"NULL", "'2024-03-12 00:00:00'", "108900"},  // the current currency
        {"3", "'2024-03-10 00:00:00'", "121"},        // a quote of 0 counts as 1
        {"2", "NULL", "121"},                         // no date, no quote
    };
    int nro = 0;
    for (const auto &caso : casos) {
        cabecera("Facturas", ++nro,
                 {{"Tipo", "1"}, {"Letra", "'A'"}, {"Moneda", caso.moneda}, {"Fecha", caso.fecha}});
        linea("Facturas", nro, 1, 0, "1", "100", "21");
        Currency gravado, neto;
        EXPECT_EQ(monto::fnMontoComprobante(nro, true, false, true, true, true, true, true, gravado, neto,
                                            true, true),
                  c(caso.esperado))
            << nro;
    }
}

INSTANTIATE_TEST_SUITE_P(Bases, Montos, ::testing::Values(Base::Jet, Base::MySql), consultastest::nombreBase);

}  // namespace
