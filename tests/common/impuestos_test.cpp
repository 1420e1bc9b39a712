/*
 * Checks the tax look-ups on both a Jet and a MySql database: the sales VAT rate of a product, the
 * rate and the kind of a tax code, and a single column of a product combination. A product leads
 * to its combination row, whose IVAVentas names a row of Impuestos with the rate. The look-ups by
 * tax code also write the default they settled on back into the caller's variable, so the tests
 * check that variable as well as the result.
 */
#include "ConsultasFixture.h"

#include "common/basVornCommonImpuestos.h"

using namespace consultastest;
using platform::Currency;

namespace {

class Impuestos : public ConsultasAmbasBases {
protected:
    void SetUp() override {
        ConsultasAmbasBases::SetUp();
        // After a skip in the base there is no prepared database to fill.
        if (IsSkipped()) return;
        // Tax '3' has neither rate nor kind, product 2 has a quote in its code, and product 3
        // belongs to company 2, which makes it invisible to the look-ups by product.
        ejecutar({
            "INSERT INTO Impuestos (Numero, Alicuota, IVA) VALUES ('1', 21, 'G')",
            "INSERT INTO Impuestos (Numero, Alicuota, IVA) VALUES ('2', 10.5, 'n')",
            "INSERT INTO Impuestos (Numero, Alicuota, IVA) VALUES ('3', NULL, NULL)",
            "INSERT INTO Productos (IdProducto, Empresa, Numero) VALUES (1, 1, 'A-1')",
            "INSERT INTO Productos (IdProducto, Empresa, Numero) VALUES (2, 1, 'B''2')",
            "INSERT INTO Productos (IdProducto, Empresa, Numero) VALUES (3, 2, 'C-3')",
            "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas, IVACompras) "
            "VALUES (1, 0, '2', '1')",
            "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas, IVACompras) "
            "VALUES (1, 1, '1', NULL)",
            "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas) VALUES (2, 0, "
            "'3')",
            "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas) VALUES (3, 0, "
            "'1')",
        });
    }
};

TEST_P(Impuestos, SalesVatOfAProductByIdOrByCodeInTheCurrentCompany) {
    struct Caso {
        const char *codigo;
        int producto, combinacion;
        QVariant esperado;
    };
    // Product 1 with combination 0 points to tax '2', whose 10.5 comes back as the text "10,5"
    // with a decimal comma. Asked for by its code "A-1", it gives the rate of combination 0
    // although 7 is passed. Tax '3' has no rate, and product 2 then gives 21. Another company's
    // product, an unknown combination and an unknown code give an invalid QVariant.
    const Caso casos[] = {
        {"", 1, 0, QStringLiteral("10,5")},
        {"", 1, 1, QStringLiteral("21")},
        {"A-1", 0, 7, QStringLiteral("10,5")},
        {"", 2, 0, QStringLiteral("21")},
        {"B'2", 0, 0, QStringLiteral("21")},
        {"", 3, 0, QVariant()},
        {"C-3", 0, 0, QVariant()},
        {"", 1, 5, QVariant()},
        {"X", 0, 0, QVariant()},
    };
    for (const Caso &caso : casos) {
        std::int32_t producto = caso.producto;
        std::int32_t combinacion = caso.combinacion;
        EXPECT_EQ(basVornCommon::AlicuotaIVAProducto(QString::fromUtf8(caso.codigo), producto, combinacion),
                  caso.esperado)
            << caso.codigo << " " << caso.producto << "/" << caso.combinacion;
    }
}

TEST_P(Impuestos, RateOfATaxCode) {
    struct Caso {
        const char *codigo;
        Currency porDefecto, esperado, porDefectoDespues;
    };
    // A default of -1 is replaced by the session's rate, here 0, even when the code is found: "2"
    // returns 10.5, raw 105000, and still changes the caller's -1 to 0. A NULL rate and an unknown
    // code return the default given.
    const Caso casos[] = {
        {"", Currency(-1), Currency(0), Currency(0)},
        {"", Currency(5), Currency(5), Currency(5)},
        {"2", Currency(-1), Currency::fromRaw(105000), Currency(0)},
        {"9", Currency(7), Currency(7), Currency(7)},
        {"3", Currency(7), Currency(7), Currency(7)},
        {"x'y", Currency(8), Currency(8), Currency(8)},
    };
    for (const Caso &caso : casos) {
        QString codigo = QString::fromUtf8(caso.codigo);
        Currency porDefecto = caso.porDefecto;
        EXPECT_EQ(basVornCommon::AlicuotaImpuesto(codigo, porDefecto), caso.esperado) << caso.codigo;
        EXPECT_EQ(porDefecto, caso.porDefectoDespues) << caso.codigo;
    }
}

TEST_P(Impuestos, MinusOneTakesTheSessionDefaultRate) {
    mMainTramvale::Sesion().AlicuotaPorDefecto = Currency(27);
    EXPECT_EQ(basVornCommon::AlicuotaPorDefecto(), Currency(27));
    QString sinCodigo, conCodigo = QStringLiteral("2");
    // Two variables, because the first call overwrites its -1 with 27 and a second call with it
    // would no longer ask for the session's rate.
    Currency porDefecto = Currency(-1), otroPorDefecto = Currency(-1);
    EXPECT_EQ(basVornCommon::AlicuotaImpuesto(sinCodigo, porDefecto), Currency(27));
    EXPECT_EQ(porDefecto, Currency(27));
    EXPECT_EQ(basVornCommon::AlicuotaImpuesto(conCodigo, otroPorDefecto), Currency::fromRaw(105000));
    EXPECT_EQ(otroPorDefecto, Currency(27));
}

TEST_P(Impuestos, KindOfATaxCode) {
    struct Caso {
        const char *codigo, *porDefecto, *esperado, *porDefectoDespues;
    };
    // The default is cut to its first letter in capitals, so "exento" becomes "E", and an empty
    // one becomes "G". A stored kind is returned as it stands, which is why "2" gives a small "n"
    // while its default "g" still turns into "G".
    const Caso casos[] = {
        {"", "exento", "E", "E"}, {"", "", "G", "G"},   {"2", "g", "n", "G"},
        {"3", "No", "N", "N"},    {"9", "e", "E", "E"},
    };
    for (const Caso &caso : casos) {
        QString codigo = QString::fromUtf8(caso.codigo);
        QString porDefecto = QString::fromUtf8(caso.porDefecto);
        EXPECT_EQ(basVornCommon::CategoriaIVAImpuesto(codigo, porDefecto), QString::fromUtf8(caso.esperado))
            << caso.codigo;
        EXPECT_EQ(porDefecto, QString::fromUtf8(caso.porDefectoDespues));
    }
}

TEST_P(Impuestos, ColumnOfAProductCombination) {
    QString columna = QStringLiteral("IVACompras");
    EXPECT_EQ(basVornCommon::DatosProductoCombinacion(1, 0, columna, QStringLiteral("x")), QVariant("1"));
    // A NULL in the column and a combination without a row both give the default passed, and
    // without a default the result is an invalid QVariant.
    EXPECT_EQ(basVornCommon::DatosProductoCombinacion(1, 1, columna, QStringLiteral("x")), QVariant("x"));
    EXPECT_EQ(basVornCommon::DatosProductoCombinacion(1, 9, columna, QStringLiteral("x")), QVariant("x"));
    EXPECT_FALSE(basVornCommon::DatosProductoCombinacion(1, 9, columna).isValid());
    // A column that does not exist is an error for the caller and is not covered by the default.
    QString inexistente = QStringLiteral("NoExiste");
    EXPECT_THROW(basVornCommon::DatosProductoCombinacion(1, 0, inexistente), platform::VbError);
}

INSTANTIATE_TEST_SUITE_P(Bases, Impuestos, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
