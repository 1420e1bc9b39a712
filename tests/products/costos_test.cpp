/*
 * Checks how clsProductos works out a product's real cost, a supplier's cost and the suggested
 * sale price. The fixture loads one product with round figures, and each test changes options,
 * taxes or the supplier link through small helpers before comparing the result with an amount
 * worked out by hand. Rows and options stay as the previous case left them within a test, so the
 * order of cases and helper calls matters. Calculation failures are observed as recorded dialogs
 * together with a zero result. The whole set runs once on each of the two database kinds.
 */
#include "common/ConsultasFixture.h"

#include "platform/runtime/Conversions.h"
#include "products/clsProductos.h"
#include "session/mMainTramvaleIni.h"

#include <vector>

using namespace consultastest;
using platform::Currency;

namespace {

// Expected amounts use a decimal comma, as in "115,5", whereas numbers pasted into SQL in this
// file use a point, as in 950.5.
Currency cur(const char *texto) {
    return platform::CCur(QString::fromUtf8(texto));
}

struct Impuesto {
    int id;
    const char *impuesto;
    // Text and not an enum, because the tests also need the lower-case "m" and unknown kinds such
    // as "X".
    const char *mop;
    const char *calculaSobre;  // nullptr: Null
    bool delProducto = true;   // false: a tax others are computed on, not linked to the product
};

// Product 1, combination 0: standard cost 100, average 200, last purchase 300 without VAT, purchase
// VAT 21 %. Supplier 5 with the usual discount 10+5.
class Costos : public ConsultasConFilas {
protected:
    // The three costs differ so that a result shows which one was used. ProveedorCalculo 0 leaves
    // supplier 5 out of the calculation, so its 10+5 discount does not touch the tax tests until
    // enlace() selects it.
    void cargar() override {
        ejecutar(
            {"INSERT INTO Opciones (Empresa, Sucursal) VALUES (1, 1)",
             "INSERT INTO Impuestos (Numero, Alicuota, IVA) VALUES ('1', 21, 'G')",
             "INSERT INTO Clientes (IdCliente, Empresa, Tipo, DescuentoHabitual) VALUES (5, 1, 'P', '10+5')",
             "INSERT INTO Productos (IdProducto, Empresa, Numero) VALUES (1, 1, 'TAL')",
             "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVACompras, "
             "PrecioCostoEstandar, CostoPPP, PrecioUltimaCompra, PrecioUltimaCompraIvaIncluido, "
             "ProveedorCalculo) VALUES (1, 0, '1', 100, 200, 300, 'N', 0)"});
        sesion.MonedaCorrienteActual = 1;
        // The quote inserted by the currency test carries this same day, which makes it the quote
        // of the day.
        platform::Clock::setFixed(QDateTime(QDate(2026, 11, 20), QTime(10, 0)));
    }
    // Replaces all internal taxes, so a case never sees those of the one before. The order of the
    // list matters: the tests swap entries to show that the result depends on which tax comes
    // first.
    void impuestos(const std::vector<Impuesto> &lista) {
        ejecutar({"DELETE FROM ImpuestosInternos", "DELETE FROM ProductosImpuestosInternos"});
        // A tax is named as a base by its id, as in '9', and not by its code 'II9'.
        for (const Impuesto &i : lista) {
            ejecutar(
                QStringLiteral("INSERT INTO ImpuestosInternos (IdImpuestoInterno, Codigo, Impuesto, MoP, "
                               "CalculaSobre) VALUES (%1, 'II%1', '%2', '%3', %4)")
                    .arg(i.id)
                    .arg(QString::fromUtf8(i.impuesto), QString::fromUtf8(i.mop),
                         i.calculaSobre ? QStringLiteral("'%1'").arg(QString::fromUtf8(i.calculaSobre))
                                        : QStringLiteral("NULL")));
            // A tax without this link is not charged itself but can still be the base of another:
            // 10 % on tax 9, which is 20 % of 100, adds 2 and gives 102.
            if (i.delProducto)
                ejecutar(QStringLiteral("INSERT INTO ProductosImpuestosInternos (IdProducto, IdCombinacion, "
                                        "IdImpuestoInterno) VALUES (1, 0, %1)")
                             .arg(i.id));
        }
    }
    void opcion(const char *clave, const char *valor) {
        mMainTramvale::EscribirIniServidor(QString::fromUtf8(clave), QString::fromUtf8(valor));
    }
    // Leaves one supplier link, on combination 0. A null mop is stored as NULL, and the bonus goes
    // into the SQL as a bare number.
    void enlace(const char *bonificacion, const char *mop) {
        ejecutar("DELETE FROM ProductosProveedores");
        ejecutar(QStringLiteral("INSERT INTO ProductosProveedores (IdCliente, IdProducto, IdCombinacion, "
                                "CostoEstandar, Bonificacion, MoP) VALUES (5, 1, 0, 100, %1, %2)")
                     .arg(QString::fromUtf8(bonificacion),
                          mop ? QStringLiteral("'%1'").arg(QString::fromUtf8(mop)) : QStringLiteral("NULL")));
        // Has no WHERE, so every combination present gets supplier 5; rows inserted after this
        // call have to set it themselves.
        ejecutar("UPDATE ProductosCombinacionesCabecera SET ProveedorCalculo = 5");
    }
    clsProductos productos;
};

// With the option at "S" each tax works on the running total: 100, 110, 115,5. With "N" the base
// comes from CalculaSobre: "-99" is the cost, "-98" the total so far, and another number the
// amount of that tax.
TEST_P(Costos, InternalTaxesFollowTheCascadeOptionAndTheirBases) {
    struct Caso {
        const char *nombre;
        const char *cascada;
        std::vector<Impuesto> impuestos;
        const char *costo;
    };
    // An accumulated tax that comes first has just the cost below it, so 5 + 10 gives 115. The
    // chained 10+5 is 14,5 %: on tax 9, worth 20, it adds 2,9. An amount of 7 ahead of 10 % gives
    // 107 + 10,7 = 117,7. A base tax that does not exist, 8, falls back to the cost and adds 14,5.
    const Caso casos[] = {
        {"cascade", "S", {{1, "10", "P", "-99"}, {2, "5", "P", "-99"}}, "115,5"},
        {"both on the cost", "N", {{1, "10", "P", "-99"}, {2, "5", "P", "-99"}}, "115"},
        {"second on the accumulated", "N", {{1, "10", "P", "-99"}, {2, "5", "P", "-98"}}, "115,5"},
        {"accumulated first meets nothing", "N", {{1, "5", "P", "-98"}, {2, "10", "P", "-99"}}, "115"},
        {"empty base is the cost", "N", {{1, "10", "P", ""}, {2, "5", "P", nullptr}}, "115"},
        {"on a percentage tax", "N", {{1, "10", "P", "9"}, {9, "20", "P", "-99", false}}, "102"},
        {"chained on a percentage tax", "N", {{1, "10+5", "P", "9"}, {9, "20", "P", "-99", false}}, "102,9"},
        {"on an amount tax", "N", {{1, "10", "P", "9"}, {9, "30", "M", "-99", false}}, "103"},
        {"on a tax that is gone", "N", {{1, "10+5", "P", "8"}}, "114,5"},
        {"dash on the cost adds nothing", "N", {{1, "-", "P", "-99"}}, "100"},
        {"amount first raises the base", "N", {{1, "7", "M", nullptr}, {2, "10", "P", "-98"}}, "117,7"},
        {"amount after the percentage in cascade",
         "S",
         {{1, "10", "P", nullptr}, {2, "7", "m", nullptr}},
         "117"},
        {"any kind but M is a percentage", "S", {{1, "10", "X", nullptr}}, "110"},
    };
    for (const Caso &c : casos) {
        opcion("CalcularImpuestosEnCascada", c.cascada);
        impuestos(c.impuestos);
        EXPECT_EQ(productos.ObtenerCostoReal(1, 0, "COSTO"), cur(c.costo)) << c.nombre;
    }
    // Guards against a case that meets its figure while still reporting a failure.
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_P(Costos, AValueThatIsNoPlainNumberEndsInTheMessageAndZero) {
    struct Caso {
        const char *cascada;
        std::vector<Impuesto> impuestos;
    };
    // A chained percentage is accepted when the base is another tax, as the previous test shows,
    // but not in cascade nor directly on the cost.
    const Caso casos[] = {{"S", {{1, "10+5", "P", nullptr}}},
                          {"N", {{1, "10+5", "P", "-99"}}},
                          {"N", {{1, "10", "P", "99999"}}}};
    for (const Caso &c : casos) {
        // Cleared per case so that the size check below counts a single calculation.
        dialogos.clear();
        opcion("CalcularImpuestosEnCascada", c.cascada);
        impuestos(c.impuestos);
        EXPECT_EQ(productos.ObtenerCostoReal(1, 0, "COSTO"), Currency(0));
        ASSERT_EQ(dialogos.shown().size(), 1u);
        EXPECT_EQ(dialogos.shown()[0].style, 48);
    }
    // No combination row at all.
    dialogos.clear();
    EXPECT_EQ(productos.ObtenerCostoReal(1, 7, "COSTO"), Currency(0));
    EXPECT_EQ(dialogos.shown().size(), 1u);
}

TEST_P(Costos, SupplierBonusAndTheUsualDiscountComeOffTheCost) {
    // The combination's cost becomes 200 while enlace() writes 100 on the link, so the expected
    // figures also show that the cost comes from the combination.
    ejecutar("UPDATE ProductosCombinacionesCabecera SET PrecioCostoEstandar = 200");
    struct Caso {
        const char *bonificacion;
        const char *mop;
        const char *habitual;
        const char *costo;
    };
    // A bonus other than zero replaces the usual discount and is not added to it: 10 % off 200 is
    // 180, with nothing more taken. With a zero bonus, 10+5 is chained as 200 × 0,9 × 0,95 = 171,
    // but only when the option is "S".
    const Caso casos[] = {
        {"10", "P", "S", "180"},
        {"10", "M", "S", "190"},
        // A link without a kind reads as an amount.
        {"10", nullptr, "S", "190"},
        // No bonus: the supplier's usual 10+5, a chained 14.5 %.
        {"0", "M", "S", "171"},
        {"0", "P", "N", "200"},
    };
    for (const Caso &c : casos) {
        opcion("BonificacionHabitualSiDescuentoProductoEsCero", c.habitual);
        enlace(c.bonificacion, c.mop);
        EXPECT_EQ(productos.ObtenerCostoReal(1, 0, ""), cur(c.costo)) << c.bonificacion << c.habitual;
    }
    // Without a link the usual discount still applies, with the option on.
    ejecutar("DELETE FROM ProductosProveedores");
    // ProveedorCalculo is still 5 from the last enlace(), which is how the supplier is found
    // without a link row.
    opcion("BonificacionHabitualSiDescuentoProductoEsCero", "S");
    EXPECT_EQ(productos.ObtenerCostoReal(1, 0, ""), cur("171"));
}

TEST_P(Costos, CostBaseAndVatFormFollowTheOptionAndTheFlag) {
    struct Caso {
        const char *base;
        const char *ivaIncluido;
        const char *mostrar;
        const char *costo;
    };
    // Bases "3" and "" fall back to the standard cost. The form is compared by exact case, so "con
    // iva" converts nothing. VAT is added only if the flag says it is missing, 100 × 1,21 = 121,
    // and removed only if it is included, 100 / 1,21 = 82,6446. The flag counts for the standard
    // cost too, despite its column name.
    const Caso casos[] = {
        {"0", "N", "", "100"},        {"1", "N", "", "200"},
        {"2", "N", "", "300"},        {"3", "N", "", "100"},
        {"", "N", "", "100"},         {"0", "N", "CON IVA", "121"},
        {"0", "N", "con iva", "100"}, {"0", "N", "SIN IVA", "100"},
        {"0", "S", "CON IVA", "100"}, {"0", "S", "SIN IVA", "82,6446"},
    };
    for (const Caso &c : casos) {
        ejecutar(
            QStringLiteral("UPDATE Opciones SET CostoCalculadoPor = '%1'").arg(QString::fromUtf8(c.base)));
        ejecutar(
            QStringLiteral("UPDATE ProductosCombinacionesCabecera SET PrecioUltimaCompraIvaIncluido = '%1'")
                .arg(QString::fromUtf8(c.ivaIncluido)));
        EXPECT_EQ(productos.ObtenerCostoReal(1, 0, QString::fromUtf8(c.mostrar)), cur(c.costo))
            << c.base << c.ivaIncluido << c.mostrar;
    }
    // Relies on the last case of the loop, which left base "0" and the flag at 'S': 121 / 1,21 =
    // 100.
    ejecutar("UPDATE ProductosCombinacionesCabecera SET PrecioCostoEstandar = 121");
    EXPECT_EQ(productos.ObtenerCostoReal(1, 0, "SIN IVA"), cur("100"));
}

TEST_P(Costos, CostOfASupplierIsLessItsBonusAndConvertedWhenAsked) {
    // Supplier 5 is in currency 2 and has no kind of bonus; supplier 6 has no currency and an
    // amount as its bonus. Both start from 200, giving 180 and 190.
    ejecutar(
        {"INSERT INTO ProductosProveedores (IdCliente, IdProducto, IdCombinacion, CostoEstandar, Moneda, "
         "Bonificacion, MoP) VALUES (5, 1, 0, 200, 2, 10, NULL)",
         "INSERT INTO ProductosProveedores (IdCliente, IdProducto, IdCombinacion, CostoEstandar, Moneda, "
         "Bonificacion, MoP) VALUES (6, 1, 0, 200, NULL, 10, 'M')"});
    // A link without a kind reads as a percentage here.
    EXPECT_EQ(productos.ObtenerCostoConDescuento(1, 0, 5, false), cur("180"));
    // Conversion is asked for, but the link has a NULL currency, so the figure is not changed.
    EXPECT_EQ(productos.ObtenerCostoConDescuento(1, 0, 6, true), cur("190"));
    // No quote: the figure stays; a quote of the day multiplies it.
    EXPECT_EQ(productos.ObtenerCostoConDescuento(1, 0, 5, true), cur("180"));
    // A quote of 0 counts as no quote; multiplying by it would turn the cost into 0.
    ejecutar(
        "INSERT INTO CotizacionMoneda (CodMoneda, Fecha, Cotizacion) VALUES (2, DateValue('20/11/2026'), 0)");
    EXPECT_EQ(productos.ObtenerCostoConDescuento(1, 0, 5, true), cur("180"));
    ejecutar("UPDATE CotizacionMoneda SET Cotizacion = 950.5");
    // The bonus comes off before or after with the same result: 200 less 10 % is 180, and 180 ×
    // 950,5 = 171090.
    EXPECT_EQ(productos.ObtenerCostoConDescuento(1, 0, 5, true), cur("171090"));
    // A supplier without a link gives zero and shows no message, unlike the missing combination in
    // ObtenerCostoReal().
    EXPECT_EQ(productos.ObtenerCostoConDescuento(1, 0, 7, true), Currency(0));
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_P(Costos, SuggestedPriceAddsMarginAndDiscountOrSurcharge) {
    struct Caso {
        const char *nombre;
        int base;
        const char *ganancia;
        const char *descuentoRecargo;  // DescuentoRecargo
        const char *porcentaje;        // DescuentoRecargoPorcentaje
        const char *cascada;           // GananciaRecargoEnCascada
        std::vector<Impuesto> impuestos;
        const char *precio;
        const char *costo;
    };
    // DescuentoRecargo 0 is a discount, 1 a surcharge, and NULL ignores the percentage. Without
    // cascade the 10 % is taken on the cost, 130 - 10 = 120; with it, on cost plus margin, 130 -
    // 13 = 117. Taxes accumulate in order: 110 + 5 = 115, but 105 × 1,1 = 115,5. Here a lower-case
    // "m" adds nothing, though ObtenerCostoReal() takes it as an amount. With base 3 the cost is
    // the tax of 5 alone, and 30 % on it gives 6,5.
    const Caso casos[] = {
        {"margin", 0, "30", "NULL", "NULL", "N", {}, "130", "100"},
        {"discount on the cost", 0, "30", "0", "10", "N", {}, "120", "100"},
        {"discount on cost and margin", 0, "30", "0", "10", "S", {}, "117", "100"},
        {"surcharge on the cost", 0, "30", "1", "10", "N", {}, "140", "100"},
        {"surcharge on cost and margin", 0, "30", "1", "10", "S", {}, "143", "100"},
        {"no kind, no adjustment", 0, "30", "NULL", "10", "N", {}, "130", "100"},
        {"average cost", 1, "0", "NULL", "NULL", "N", {}, "200", "200"},
        {"percentage before amount",
         0,
         "0",
         "NULL",
         "NULL",
         "N",
         {{1, "10", "P", nullptr}, {2, "5", "M", nullptr}},
         "115",
         "115"},
        {"amount before percentage",
         0,
         "0",
         "NULL",
         "NULL",
         "N",
         {{1, "5", "M", nullptr}, {2, "10", "P", nullptr}},
         "115,5",
         "115,5"},
        {"chained tax", 0, "0", "NULL", "NULL", "N", {{1, "10+5", "P", nullptr}}, "114,5", "114,5"},
        {"other kinds of tax count for nothing",
         0,
         "0",
         "NULL",
         "NULL",
         "N",
         {{1, "10", "m", nullptr}},
         "100",
         "100"},
        {"unknown base starts at 0", 3, "30", "NULL", "NULL", "N", {{1, "5", "M", nullptr}}, "6,5", "5"},
    };
    for (const Caso &c : casos) {
        mMainTramvale::EscribirIniServidor("GananciaRecargoEnCascada", QString::fromUtf8(c.cascada));
        ejecutar(
            QStringLiteral("UPDATE ProductosCombinacionesCabecera SET Ganancia = %1, DescuentoRecargo = %2, "
                           "DescuentoRecargoPorcentaje = %3")
                .arg(QString::fromUtf8(c.ganancia), QString::fromUtf8(c.descuentoRecargo),
                     QString::fromUtf8(c.porcentaje)));
        impuestos(c.impuestos);
        // No case expects -1, so a cost that was never written cannot pass.
        Currency costo(-1);
        EXPECT_EQ(productos.PrecioSugeridoVenta(1, 0, std::int16_t(c.base), costo), cur(c.precio))
            << c.nombre;
        EXPECT_EQ(costo, cur(c.costo)) << c.nombre;
    }
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_P(Costos, SuggestedPriceRoundsToThePriceDecimalsHalvesAwayFromZero) {
    // The costs go into the SQL with a point and the expected prices use a comma. The negative
    // value tells rounding away from zero, -10,01, from rounding up, which would give -10.
    for (const auto &[costo, precio] :
         {std::pair{"10.005", "10,01"}, std::pair{"10.0049", "10"}, std::pair{"-10.005", "-10,01"}}) {
        ejecutar(QStringLiteral("UPDATE ProductosCombinacionesCabecera SET PrecioCostoEstandar = %1")
                     .arg(QString::fromUtf8(costo)));
        Currency real;
        EXPECT_EQ(productos.PrecioSugeridoVenta(1, 0, 0, real), cur(precio)) << costo;
    }
}

TEST_P(Costos, SuggestedPriceTakesTheSuppliersFirstLinkOfTheProduct) {
    ejecutar("UPDATE Clientes SET DescuentoHabitual = '10'");
    struct Caso {
        const char *bonificacion;
        const char *mop;
        const char *costo;
    };
    // Kind "P" with no bonus takes the usual discount; kind "M" takes the amount; any other kind nothing.
    for (const Caso &c : {Caso{"0", "P", "90"}, Caso{"10", "M", "90"}, Caso{"10", "X", "100"}}) {
        enlace(c.bonificacion, c.mop);
        Currency costo;
        productos.PrecioSugeridoVenta(1, 0, 0, costo);
        EXPECT_EQ(costo, cur(c.costo)) << c.mop;
    }
    // Combination 1 has no link of its own: the product's first link serves it.
    ejecutar(
        "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, PrecioCostoEstandar, "
        "ProveedorCalculo) VALUES (1, 1, 100, 5)");
    // The link is written for combination 0 only, so 80 for combination 1 shows that its 20 % was
    // borrowed.
    enlace("20", "P");
    Currency costo;
    productos.PrecioSugeridoVenta(1, 1, 0, costo);
    EXPECT_EQ(costo, cur("80"));
}

TEST_P(Costos, SuggestedPriceOfAMissingCombinationShowsTheAdviceAndGivesZero) {
    // The cost argument is not checked in this test; the 7 is just a starting value.
    Currency costo(7);
    EXPECT_EQ(productos.PrecioSugeridoVenta(1, 9, 0, costo), Currency(0));
    ASSERT_EQ(dialogos.shown().size(), 1u);
    // Only the ending is compared, as the text before the advice is free to differ.
    EXPECT_TRUE(
        dialogos.shown()[0].text.endsWith("\r\n\r\nVerifique que la base de datos este actualizada, es "
                                          "posible que la misma no este actualizada. Ingrese a Vorn para "
                                          "actualizar la misma y vuelva a intentarlo con Vornix Excel"));
    EXPECT_EQ(dialogos.shown()[0].style, 48);
    // With a base that reads no column the missing row is no failure.
    EXPECT_EQ(productos.PrecioSugeridoVenta(1, 9, 3, costo), Currency(0));
    // The dialogs were not cleared, so a count that is still 1 means the second call added none.
    EXPECT_EQ(dialogos.shown().size(), 1u);
}

// Every TEST_P above runs against both kinds of database, so SQL in the fixture and the tests has
// to be valid for both.
INSTANTIATE_TEST_SUITE_P(Bases, Costos, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
