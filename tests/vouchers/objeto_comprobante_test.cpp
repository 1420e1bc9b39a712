/*
 * Checks the voucher object and its lines: defaults, what Clear resets, the letter, line amounts
 * and the values looked up in the database. Each test builds its own clsComprobantes or
 * clsComprobantesItems after inserting the rows it needs. The Opciones row supplies the automatic
 * letters and the interest VAT percentage, and the customer's category selects among the letters.
 * SetUp fixes the decimals and the clock, on which the amounts and default dates depend.
 */
#include "common/ConsultasFixture.h"

#include "common/basVornCommonDecimales.h"
#include "platform/runtime/Conversions.h"
#include "vouchers/clsComprobantes.h"

using platform::Currency;

namespace {

class ObjetoComprobante : public consultastest::ConsultasTest {
protected:
    void SetUp() override {
        ConsultasTest::SetUp();
        basVornCommon::EstablecerDecimales(2, 2, 2, 2);
        // The time of day is deliberately not midnight, so that the default date can be seen to
        // drop it.
        platform::Clock::setFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 30, 5)));
    }
    // A null pointer stores SQL NULL and "" stores an empty text, two cases the interest option
    // has to treat alike. The four distinct letters let a test tell which column an automatic
    // letter came from.
    void opciones(const char *interes) {
        ejecutar(
            QStringLiteral("INSERT INTO Opciones (Empresa, Sucursal, EmpresaLetra, EmpresaLetraNoInscripto, "
                           "EmpresaLetraExento, EmpresaLetraMonotributo, InteresIVA) VALUES (1, 1, 'A', 'N', "
                           "'E', 'M', %1)")
                .arg(interes ? QStringLiteral("'%1'").arg(QString::fromUtf8(interes))
                             : QStringLiteral("NULL")));
    }
    // The id is also used as the customer's number, and categoria goes into IVA_Tipo, which
    // decides the automatic letter.
    void cliente(int id, int categoria) {
        ejecutar(
            QStringLiteral("INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, IVA_Tipo) VALUES (%1, 1, "
                           "'%1', 'C', %2)")
                .arg(id)
                .arg(categoria));
    }
};

TEST_F(ObjetoComprobante, ANewVoucherHasTheDefaultsAndNoLine) {
    opciones(nullptr);
    clsComprobantes c;
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.Letra(), "X");
    EXPECT_EQ(c.Tipo, 1);
    EXPECT_EQ(c.Numero, 1);
    EXPECT_EQ(c.Moneda, 1);
    EXPECT_TRUE(c.AfectaStock());
    EXPECT_FALSE(c.Anulada());
    EXPECT_EQ(c.Fecha, QDateTime(QDate(2024, 3, 10), QTime(0, 0)));
    EXPECT_EQ(c.Vencimiento, c.Fecha);
    // An index past the last line gives a null pointer instead of an error.
    EXPECT_EQ(c.items(0), nullptr);
}

TEST_F(ObjetoComprobante, ClearResetsTheVoucherAndKeepsWhatCarriesOver) {
    opciones(nullptr);
    clsComprobantes c;
    // Every field gets a value other than its default, so that both a missed reset and an unwanted
    // one show up after Clear.
    c.Tipo = 3;
    c.setLetra(QStringLiteral("B"));
    c.Boca = 4;
    c.Numero = 77;
    c.IdCliente = 5;
    c.IdVendedor = 2;
    c.CondicionVenta = 2;
    c.setAfectaStock(false);
    c.setAnulada(true);
    c.DescuentoGeneral = QStringLiteral("10");
    c.RecargoGeneral = QStringLiteral("5");
    c.NroInterno = 40;
    c.ActualizarPrecioUltCompra = true;
    c.Siguiente = QStringLiteral("F9");
    c.NroCaja = 3;
    c.Electronica = true;
    c.PercepcionIIBB = Currency(12);
    c.m_blnCancelarSinStock = true;
    c.AddItem(1, 0);
    c.AddItem(2, 0);
    c.Clear();
    EXPECT_EQ(c.Tipo, 1);
    EXPECT_EQ(c.Letra(), "X");
    EXPECT_EQ(c.Boca, 0);
    EXPECT_EQ(c.Numero, 1);
    EXPECT_EQ(c.IdCliente, 0);
    EXPECT_EQ(c.IdVendedor, 0);
    EXPECT_EQ(c.CondicionVenta, 0);
    EXPECT_TRUE(c.AfectaStock());
    EXPECT_FALSE(c.Anulada());
    EXPECT_TRUE(c.DescuentoGeneral.isEmpty());
    EXPECT_TRUE(c.RecargoGeneral.isEmpty());
    EXPECT_EQ(c.NroInterno, 0);
    EXPECT_FALSE(c.ActualizarPrecioUltCompra);
    EXPECT_EQ(c.Count(), 0);
    // Kept.
    EXPECT_EQ(c.Siguiente, "F9");
    EXPECT_EQ(c.NroCaja, 3);
    EXPECT_TRUE(c.Electronica);
    EXPECT_EQ(c.PercepcionIIBB, Currency(12));
    EXPECT_TRUE(c.m_blnCancelarSinStock);
}

// Read when first asked after Clear, once: a voucher without interest never asks.
TEST_F(ObjetoComprobante, TheInterestVatOptionIsReadWhenFirstAsked) {
    struct Caso {
        const char *opcion;
        Currency porcentaje;
    };
    // NULL, empty text and "0" all mean no percentage. "10,5" is written with a decimal comma.
    for (const Caso &caso : {Caso{nullptr, Currency()}, Caso{"", Currency()}, Caso{"0", Currency()},
                             Caso{"10,5", Currency::parse(QStringLiteral("10,5"))}}) {
        ejecutar(QStringLiteral("DELETE FROM Opciones"));
        opciones(caso.opcion);
        int lecturas = 0;
        conexion->setStatementHook([&](const QString &sql) {
            // Counts the statements that mention the table, which is how the test sees when the
            // option is really read.
            if (sql.contains(QStringLiteral("Opciones"))) ++lecturas;
        });
        clsComprobantes c;
        c.Clear();
        EXPECT_EQ(lecturas, 0) << (caso.opcion ? caso.opcion : "Null");
        EXPECT_EQ(c.PorcentajeInteresIVA(), caso.porcentaje) << (caso.opcion ? caso.opcion : "Null");
        EXPECT_EQ(c.PorcentajeInteresIVA(), caso.porcentaje) << (caso.opcion ? caso.opcion : "Null");
        // Two calls cost one read even when the percentage is zero, so a zero result must count as
        // already read.
        EXPECT_EQ(lecturas, 1) << (caso.opcion ? caso.opcion : "Null");
        // The hook refers to the counter of this iteration and has to be removed before that
        // variable goes away.
        conexion->setStatementHook({});
    }
    // Clear forgets it: the option as it is then.
    clsComprobantes c;
    // The row left by the last case, "10,5", is still in the table. Once read, it hides the later
    // update to 21 until Clear is called.
    EXPECT_EQ(c.PorcentajeInteresIVA(), Currency::parse(QStringLiteral("10,5")));
    ejecutar(QStringLiteral("UPDATE Opciones SET InteresIVA = '21'"));
    EXPECT_EQ(c.PorcentajeInteresIVA(), Currency::parse(QStringLiteral("10,5")));
    c.Clear();
    EXPECT_EQ(c.PorcentajeInteresIVA(), Currency(21));
}

TEST_F(ObjetoComprobante, LinesGrowByAddItemAndByAssigningASlot) {
    opciones(nullptr);
    clsComprobantes c;
    // AddItem returns the index of the new line, starting at 0.
    EXPECT_EQ(c.AddItem(7, 1), 0);
    ASSERT_NE(c.items(0), nullptr);
    EXPECT_EQ(c.items(0)->IdProducto, 7);
    EXPECT_EQ(c.items(0)->IdCombinacion, 1);
    EXPECT_EQ(c.AddItem(8, 0), 1);
    EXPECT_EQ(c.Count(), 2);
    // Assigning slot 3 of a voucher with two lines grows it to four and leaves slot 2 null, so
    // code that walks the lines must expect null entries.
    c.setItems(3, std::make_shared<clsComprobantesItems>());
    EXPECT_EQ(c.Count(), 4);
    EXPECT_EQ(c.items(2), nullptr);
    EXPECT_NE(c.items(3), nullptr);
    EXPECT_EQ(c.items(1)->IdProducto, 8);
    // A new line goes after the last slot, at 4, and does not fill the empty slot 2.
    EXPECT_EQ(c.AddItem(9, 0), 4);
    EXPECT_EQ(c.Count(), 5);
}

TEST_F(ObjetoComprobante, ALineStartsWithItsDefaults) {
    clsComprobantesItems l;
    EXPECT_EQ(l.Unidad, Currency(1));
    EXPECT_EQ(l.Cantidad, Currency(1));
    EXPECT_EQ(l.Unidad_1, Currency());
    EXPECT_EQ(l.IVAVentas, Currency());
    EXPECT_EQ(l.GNEVENTAS(), "G");
    EXPECT_EQ(l.GNECompras(), "G");
}

TEST_F(ObjetoComprobante, ALineAmountIsPriceByQuantityLessDiscountRoundedAwayFromZero) {
    struct Caso {
        const char *precio, *cantidad, *descuento, *unidad1, *importe;
    };
    // 10 x 3 less 10 % is 27, and a Unidad_1 of 2 doubles it to 54, whereas a Unidad_1 of 0 leaves
    // the amount as it is. Halves move away from zero on both sides: 0,125 gives 0,13 and -0,125
    // gives -0,13. 33,3333 x 3 is 99,9999 and rounds to 100. 1,005 must give 1,01, which binary
    // floating point would miss because it holds slightly less than 1,005.
    const Caso casos[] = {
        {"10", "3", "10", "0", "27"},      {"10", "3", "10", "2", "54"},
        {"0,125", "1", "0", "0", "0,13"},  {"-0,125", "1", "0", "0", "-0,13"},
        {"33,3333", "3", "0", "0", "100"}, {"100", "1", "12,5", "0", "87,5"},
        {"1,005", "1", "0", "0", "1,01"},
    };
    for (const Caso &c : casos) {
        clsComprobantesItems l;
        l.PRECIO = Currency::parse(QString::fromLatin1(c.precio));
        l.Cantidad = Currency::parse(QString::fromLatin1(c.cantidad));
        l.Descuento = Currency::parse(QString::fromLatin1(c.descuento));
        l.Unidad_1 = Currency::parse(QString::fromLatin1(c.unidad1));
        EXPECT_EQ(l.Importe(), Currency::parse(QString::fromLatin1(c.importe)))
            << c.precio << " x " << c.cantidad;
    }
}

TEST_F(ObjetoComprobante, TheAutomaticLetterFollowsTheCustomersCategory) {
    opciones(nullptr);
    struct Caso {
        int categoria;
        const char *alPonerLetra;  // setLetra("Z") after Clear
        const char *automatica;    // obtenerLetraAutomatica
    };
    // The two ways to get a letter differ for categories 1 and 3, where setLetra leaves X and
    // obtenerLetraAutomatica gives N, and for category 5, where they give N and M.
    const Caso casos[] = {
        {0, "A", "A"}, {1, "X", "N"}, {2, "E", "E"}, {3, "X", "N"}, {4, "M", "M"}, {5, "N", "M"},
    };
    for (const Caso &caso : casos) {
        cliente(100 + caso.categoria, caso.categoria);
        clsComprobantes c;
        c.LetraAutomatica = true;
        c.IdCliente = 100 + caso.categoria;
        // With the automatic letter on, the text passed in is ignored: Z is not the result for any
        // category.
        c.setLetra(QStringLiteral("Z"));
        EXPECT_EQ(c.Letra(), caso.alPonerLetra) << caso.categoria;
        // This call also stores the letter it returns in the voucher, as the next check shows.
        EXPECT_EQ(c.obtenerLetraAutomatica(100 + caso.categoria), caso.automatica) << caso.categoria;
        EXPECT_EQ(c.Letra(), caso.automatica) << caso.categoria;
    }
}

TEST_F(ObjetoComprobante, WithoutTheAutomaticLetterAnyTextIsTakenAsItIs) {
    opciones(nullptr);
    clsComprobantes c;
    c.setLetra(QStringLiteral("b"));
    EXPECT_EQ(c.Letra(), "b");
}

TEST_F(ObjetoComprobante, AnAutomaticLetterForAnUnknownCustomerFailsAndKeepsTheLetter) {
    opciones(nullptr);
    clsComprobantes c;
    // Set while the letter is still manual, so that there is a known value to find unchanged after
    // the failure.
    c.setLetra(QStringLiteral("B"));
    c.LetraAutomatica = true;
    c.IdCliente = 999;
    EXPECT_THROW(c.setLetra(QStringLiteral("A")), platform::VbError);
    EXPECT_EQ(c.Letra(), "B");
}

TEST_F(ObjetoComprobante, TheSellerOfAStoredVoucher) {
    opciones(nullptr);
    ejecutar({"INSERT INTO Facturas (NroInterno, IdVendedor) VALUES (10, 4)",
              "INSERT INTO Facturas (NroInterno, IdVendedor) VALUES (11, NULL)"});
    clsComprobantes c;
    // A stored seller is returned as it is. A NULL seller and a voucher that does not exist both
    // give -1, so the caller cannot tell them apart.
    EXPECT_EQ(c.ObtenerVendedor(QStringLiteral("Facturas"), 10), 4);
    EXPECT_EQ(c.ObtenerVendedor(QStringLiteral("Facturas"), 11), -1);
    EXPECT_EQ(c.ObtenerVendedor(QStringLiteral("Facturas"), 12), -1);
}

TEST_F(ObjetoComprobante, ALinesDefaultsComeFromItsProduct) {
    ejecutar({"INSERT INTO Impuestos (Numero, Alicuota, IVA) VALUES ('1', 21, 'G')",
              "INSERT INTO Impuestos (Numero, Alicuota, IVA) VALUES ('2', 10.5, 'E')"});
    ejecutar(
        {"INSERT INTO Productos (IdProducto, Empresa, Numero) VALUES (1, 1, 'P1')",
         "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, Descripcion, IVAVentas, "
         "IVACompras) VALUES (1, 0, 'TORNILLO', '1', '2')"});
    clsComprobantesItems l;
    // Without a product both calls do nothing harmful: the detail stays empty and no error is
    // raised.
    l.SetDefaultDetalle();
    l.SetDefaultIVA();
    EXPECT_TRUE(l.Detalle.isEmpty());
    l.IdProducto = 1;
    l.SetDefaultDetalle();
    l.SetDefaultIVA();
    EXPECT_EQ(l.Detalle, "TORNILLO");
    // The product row holds tax numbers, not rates: '1' leads to the Impuestos row with 21 and G,
    // and '2' to the one with 10,5 and E. Sales and purchases are resolved separately.
    EXPECT_EQ(l.IVAVentas, Currency(21));
    EXPECT_EQ(l.IVACompras, Currency::parse(QStringLiteral("10,5")));
    EXPECT_EQ(l.GNEVENTAS(), "G");
    EXPECT_EQ(l.GNECompras(), "E");
}

}  // namespace
