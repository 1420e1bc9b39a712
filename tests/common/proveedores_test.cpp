/*
 * Checks three lookups that hand stored values back to the caller: a supplier's product data, the
 * currency of a sale price and the print settings of a voucher. They share the question of what a
 * null column, a missing row and a failing statement leave in the results. Tests start the output
 * variables with values found neither in the rows nor among the defaults, or at least different
 * from those expected, so an untouched variable can be recognised.
 */
#include "ConsultasFixture.h"

#include "common/mMainTramvaleDiseno.h"
#include "common/mMainTramvaleProveedores.h"

using namespace consultastest;
using platform::Currency;

namespace {

class Proveedores : public ConsultasTest {};

TEST_F(Proveedores, SupplierDataWithDefaultsForNullAndUntouchedWhenMissing) {
    // Combination 3 fills each column that is read, 4 leaves them null and 5 is not inserted. The
    // cases below follow that order.
    ejecutar(
        {"INSERT INTO ProductosProveedores (IdCliente, IdProducto, IdCombinacion, CodigoProducto, "
         "CostoEstandar, "
         "Moneda, Bonificacion, BonificacionAMostrar, MoP) VALUES (1, 2, 3, 'X-9', 12.5, 2, 5, '5+2', 'P')",
         "INSERT INTO ProductosProveedores (IdCliente, IdProducto, IdCombinacion) VALUES (1, 2, 4)"});
    struct Caso {
        int combinacion;
        bool existe;
        const char *codigo;
        Currency costo;
        int moneda;
        Currency bonificacion;
        const char *mop, *mostrar;
    };
    // A null currency becomes 1, a null `MoP` becomes "M" and a null text to show becomes "0". For
    // the missing row the expected values are simply the ones the variables start with.
    const Caso casos[] = {
        {3, true, "X-9", Currency::fromRaw(125000), 2, Currency(5), "P", "5+2"},
        {4, true, "", Currency(0), 1, Currency(0), "M", "0"},
        {5, false, "antes", Currency(99), 9, Currency(98), "Z", "antes"},
    };
    for (const Caso &caso : casos) {
        // Declared inside the loop so that each case starts afresh; values left by the previous
        // case would hide an output that was not written.
        QString codigo = "antes", mop = "Z", mostrar = "antes";
        Currency costo(99), bonificacion(98);
        std::int32_t moneda = 9;
        EXPECT_EQ(mMainTramvale::DatosProductoProveedor(1, 2, caso.combinacion, codigo, costo, moneda,
                                                        bonificacion, mop, mostrar),
                  caso.existe);
        EXPECT_EQ(codigo, QString::fromUtf8(caso.codigo)) << caso.combinacion;
        EXPECT_EQ(costo, caso.costo) << caso.combinacion;
        EXPECT_EQ(moneda, caso.moneda) << caso.combinacion;
        EXPECT_EQ(bonificacion, caso.bonificacion) << caso.combinacion;
        EXPECT_EQ(mop, QString::fromUtf8(caso.mop)) << caso.combinacion;
        EXPECT_EQ(mostrar, QString::fromUtf8(caso.mostrar)) << caso.combinacion;
    }
}

TEST_F(Proveedores, PriceCurrencyOrTheDefault) {
    ejecutar(
        {"INSERT INTO Precios_Venta (IdLista, IdProducto, IdCombinacion, Moneda) VALUES (1, 2, 0, 3)",
         "INSERT INTO Precios_Venta (IdLista, IdProducto, IdCombinacion, Moneda) VALUES (1, 3, 0, NULL)"});
    // The three calls cover a stored currency, a null one and a list without a row. The last two
    // answer with the 7 passed as default.
    EXPECT_EQ(mMainTramvale::MonedaPrecioVenta(1, 2, 0, 7), 3);
    EXPECT_EQ(mMainTramvale::MonedaPrecioVenta(1, 3, 0, 7), 7);
    EXPECT_EQ(mMainTramvale::MonedaPrecioVenta(2, 2, 0, 7), 7);
}

class Disenos : public ConsultasTest {
protected:
    // Passes the fixture's members by reference, so a test reads the results from them after the
    // call. A second call in the same test starts with what the first one left.
    bool validar(int nro) {
        return mMainTramvale::ValidarImpComprobante(nro, margenTop, margenLeft, espacio, agrupar);
    }
    // -5 and true differ from the defaults 0 and false that null columns give, which shows whether
    // a setting was written at all.
    std::int32_t margenTop = -5, margenLeft = -5, espacio = -5;
    bool agrupar = true;
};

TEST_F(Disenos, LayoutOfAnotherBranchIsMissingAndSaysWhich) {
    ejecutar(QStringLiteral(
        "INSERT INTO Comprobantes (NroInterno, Empresa, Sucursal, MargenTop) VALUES (3, 1, 2, 10)"));
    // The row belongs to branch 2 while the session is in branch 1, so it must not be used. The
    // message names the company and branch searched, and the settings keep their starting values.
    EXPECT_FALSE(validar(3));
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].text, "* No existe configuración alguna en Vorn para el comprobante\n* " +
                                            QString(73, '-') +
                                            "\n* Comprobante: 3\n* Empresa: 1\n* Sucursal: 1\n");
    EXPECT_EQ(dialogos.shown()[0].style, 64);
    EXPECT_EQ(margenTop, -5);
    EXPECT_TRUE(agrupar);
}

TEST_F(Disenos, SettingsAreReadWithDefaultsForNull) {
    ejecutar(
        {"INSERT INTO Comprobantes (NroInterno, Empresa, Sucursal, MargenTop, MargenLeft, "
         "EspacioEntreLineas, "
         "AgruparProductos) VALUES (3, 1, 1, 10, 20, 30, 1)",
         "INSERT INTO Comprobantes (NroInterno, Empresa, Sucursal) VALUES (4, 1, 1)"});
    EXPECT_TRUE(validar(3));
    EXPECT_EQ(std::tuple(margenTop, margenLeft, espacio, agrupar), std::tuple(10, 20, 30, true));
    // The members still hold 10, 20, 30 and true from voucher 3. Nulls must overwrite them, or one
    // voucher would print with the settings of another.
    EXPECT_TRUE(validar(4));
    EXPECT_EQ(std::tuple(margenTop, margenLeft, espacio, agrupar), std::tuple(0, 0, 0, false));
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(Disenos, AMissingColumnIsReportedWithTheProcedureNameAndTheRestIsRead) {
    // The new table lacks `AgruparProductos`. The row is still found, so the answer is true, the
    // three margins are read and `agrupar` keeps the true it started with.
    ejecutar({"DROP TABLE Comprobantes",
              "CREATE TABLE Comprobantes (NroInterno LONG, Empresa LONG, Sucursal LONG, MargenTop LONG, "
              "MargenLeft LONG, EspacioEntreLineas LONG)",
              "INSERT INTO Comprobantes VALUES (3, 1, 1, 10, 20, 30)"});
    EXPECT_TRUE(validar(3));
    EXPECT_EQ(std::tuple(margenTop, margenLeft, espacio, agrupar), std::tuple(10, 20, 30, true));
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_TRUE(dialogos.shown()[0].text.startsWith("ValidarImpComprobante - "))
        << dialogos.shown()[0].text.toStdString();
    EXPECT_TRUE(dialogos.shown()[0].text.endsWith(" (3265)")) << dialogos.shown()[0].text.toStdString();
    EXPECT_EQ(dialogos.shown()[0].style, 16);
}

TEST_F(Disenos, AFailingStatementCountsAsAMissingLayout) {
    ejecutar(QStringLiteral("DROP TABLE Comprobantes"));
    EXPECT_FALSE(validar(3));
    // A single dialog of style 64 is expected, the style used for a missing layout, so the failed
    // statement adds no error message of its own.
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].style, 64);
}

}  // namespace
