/*
 * Checks the creation of stock voucher headers, the lookup of a voucher's letter, point of sale
 * and number, and the cancelling of a voucher. The functions under test take no connection, so
 * they work on the session the fixture sets up, and the results are read back with plain queries.
 * Messages to the user are collected in dialogos and activity entries in log, which lets a test
 * prove that something was shown or logged, or that it was not. Failures are provoked by making
 * the database refuse an UPDATE on one table.
 */
#include "vouchers/ComprobantesFixture.h"

#include "platform/runtime/Clock.h"
#include "session/RegistroActividad.h"
#include "support/FalloInyectado.h"
#include "vouchers/ComprobanteStock.h"

namespace {

using vouchertest::Base;
using vouchertest::sql;

// Adds to the voucher fixture a known user, a fixed clock and a writer that keeps activity entries
// in memory.
class ComprobanteStockTest : public vouchertest::ComprobantesTest {
protected:
    void SetUp() override {
        ComprobantesTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked here
        // before going on with a fixture that may be incomplete.
        if (IsSkipped()) return;
        sesion.IdUsuarioActual = 7;
        platform::Clock::setFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 30, 5)));
        // The writer captures this test object, and each entry is kept as the action number, a bar
        // and the text.
        mMainTramvale::EstablecerEscritorActividad(
            [this](long accion, const QString &texto) { log << QString::number(accion) + "|" + texto; });
    }
    void TearDown() override {
        // The writer is removed first because it points to this object, which is destroyed after
        // the test.
        mMainTramvale::EstablecerEscritorActividad({});
        ComprobantesTest::TearDown();
    }
    QString ruta() { return dir.file(QStringLiteral("SS.mdb")); }
    // The column name goes into the SQL as it is, so it must be a plain identifier; the tests pass
    // literals.
    QVariant columna(int nroInterno, const char *nombre) {
        return consultar(QStringLiteral("SELECT %1 FROM Facturas WHERE NroInterno = %2")
                             .arg(QLatin1String(nombre))
                             .arg(nroInterno));
    }
    long long filas(const QString &tabla) { return consultar("SELECT COUNT(*) FROM " + tabla).toLongLong(); }

    QStringList log;
};

TEST_P(ComprobanteStockTest, TheFirstStockVoucherOfASeriesIsNumberOneWithEveryColumnOfItsHeader) {
    // Facturas is empty here, so both the internal id and the number of the series start at 1.
    const std::int32_t id = vouchers::NewComprobanteStock(5, QStringLiteral("Consumo del armado"));

    ASSERT_EQ(id, 1);
    const std::vector<std::pair<const char *, QVariant>> esperado{{"Empresa", 1},
                                                                  {"Sucursal", 1},
                                                                  {"Tipo", 5},
                                                                  {"Letra", "X"},
                                                                  {"Boca", 0},
                                                                  {"Numero", 1},
                                                                  {"Obs", "Consumo del armado"},
                                                                  {"UserALTA", 7},
                                                                  {"UserMOD", 7},
                                                                  {"IdEstado", -1},
                                                                  {"Remito", ""},
                                                                  {"Iva_Tipo", 0},
                                                                  {"IdLista", 0},
                                                                  {"IdFinanciacion", 0},
                                                                  {"OCompra", ""},
                                                                  {"RemitoFactura", 0},
                                                                  {"AfectaStock", "S"},
                                                                  {"NombreCondVenta", ""}};
    // Values are compared as text, so it does not matter which numeric type an engine returns for
    // a column.
    for (const auto &[nombre, valor] : esperado)
        EXPECT_EQ(columna(id, nombre).toString(), valor.toString()) << nombre;
    // The day comes from the fixed clock; only the date part is compared.
    EXPECT_EQ(columna(id, "Fecha").toDate(), QDate(2024, 3, 10));
    // Compared as a number because the text of a zero amount may carry decimals.
    EXPECT_EQ(columna(id, "InteresMonto").toDouble(), 0.0);
    EXPECT_FALSE(columna(id, "FechaALTA").isNull());
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_P(ComprobanteStockTest, CallsInARowTakeConsecutiveIdsAndNumbersOfTheirOwnSeriesOnly) {
    // This is the series that the new vouchers continue, with last number 8. Each of the next
    // three headers differs from it in just one part of the key, the branch, the type or the
    // letter, and has a higher number, so leaving that part out of the search would show as 51, 71
    // or 91.
    cabecera("Facturas", 40,
             {{"Tipo", "5"},
              {"Letra", "'X'"},
              {"Boca", "0"},
              {"Numero", "8"},
              {"Empresa", "1"},
              {"Sucursal", "1"}});
    // Other branches, types and letters keep their own series.
    cabecera("Facturas", 30,
             {{"Tipo", "5"},
              {"Letra", "'X'"},
              {"Boca", "0"},
              {"Numero", "50"},
              {"Empresa", "1"},
              {"Sucursal", "2"}});
    cabecera("Facturas", 31,
             {{"Tipo", "4"},
              {"Letra", "'X'"},
              {"Boca", "0"},
              {"Numero", "70"},
              {"Empresa", "1"},
              {"Sucursal", "1"}});
    cabecera("Facturas", 32,
             {{"Tipo", "5"},
              {"Letra", "'A'"},
              {"Boca", "0"},
              {"Numero", "90"},
              {"Empresa", "1"},
              {"Sucursal", "1"}});

    const std::int32_t primero = vouchers::NewComprobanteStock(5, QString());
    // The second call has to see the row written by the first one, or both would take the same id
    // and number.
    const std::int32_t segundo = vouchers::NewComprobanteStock(5, QString());

    // The internal id follows the highest one of the table, 40, whatever series it belongs to,
    // while the number follows the 8 of its own series.
    EXPECT_EQ(primero, 41);
    EXPECT_EQ(segundo, 42);
    EXPECT_EQ(columna(primero, "Numero").toInt(), 9);
    EXPECT_EQ(columna(segundo, "Numero").toInt(), 10);
}

TEST_P(ComprobanteStockTest, ARemarkWithQuotesIsStoredAsWritten) {
    // The apostrophes would end a SQL text early if the remark were pasted in unescaped, and what
    // follows them would be read as SQL.
    const QString obs = QStringLiteral("Armado de 'Mesa' O'Brien; DROP TABLE Facturas --");

    const std::int32_t id = vouchers::NewComprobanteStock(5, obs);

    ASSERT_GT(id, 0);
    EXPECT_EQ(columna(id, "Obs").toString(), obs);
    // The table still exists and has gained exactly one row.
    EXPECT_EQ(filas("Facturas"), 1);
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_P(ComprobanteStockTest, AHeaderThatCannotBeCompletedLeavesNothingAndWarns) {
    // Writing a header includes an UPDATE of Facturas, so refusing that statement stops the work
    // halfway.
    testsupport::hacerFallar(*conexion, ruta(), "UPDATE", "Facturas");

    // -1 is the failure result; callers must test for it before using the id.
    EXPECT_EQ(vouchers::NewComprobanteStock(5, QStringLiteral("x")), -1);

    EXPECT_EQ(filas("Facturas"), 0);
    // An assertion that ends the test, because front() on an empty list is undefined.
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown().front().style, platform::MsgStyle::Exclamation);
    // The warning carries the database's own text, not just a general message.
    EXPECT_TRUE(dialogos.shown().front().text.contains(QStringLiteral("rechazado")));
}

// NewComprobanteStock must not commit by itself: a caller that rolls back expects the header to go
// with the rest of its work.
TEST_P(ComprobanteStockTest, TheHeaderBelongsToTheTransactionOfItsCaller) {
    conexion->beginTrans();
    ASSERT_GT(vouchers::NewComprobanteStock(5, QString()), 0);
    conexion->rollbackTrans();

    EXPECT_EQ(filas("Facturas"), 0);
}

TEST_P(ComprobanteStockTest, GetDatosReadsTheTableOfTheType) {
    // Id 12 is given to a receipt, a quotation and an invoice, so only the type can tell which row
    // is meant.
    ejecutar("INSERT INTO CobrosPagos (IdCobroPago, Letra, Boca, Recibo) VALUES (12, 'R', 3, 4567)");
    comprobante("Presupuestos", 12, 10, "X", 2, 88, "", "");
    comprobante("Facturas", 12, 1, "B", 4, 1234, "", "");
    comprobante("Facturas", 13, 11, nullptr, 0, 0, "", "");
    // Voucher 13 has no letter, point of sale or number. GetDatos still finds it and gives X, 0
    // and 0 in their place.
    ejecutar("UPDATE Facturas SET Boca = NULL, Numero = NULL WHERE NroInterno = 13");
    struct Caso {
        std::int32_t id;
        std::int32_t tipo;
        const char *letra;
        int boca;
        int numero;
    };
    // Types 8 and 9 read CobrosPagos, 10 reads Presupuestos, and 1 and 11 read Facturas.
    const Caso casos[] = {
        {12, 9, "R", 3, 4567}, {12, 8, "R", 3, 4567},  {12, 10, "X", 2, 88},
        {12, 1, "B", 4, 1234}, {12, 13, "B", 4, 1234}, {13, 11, "X", 0, 0},
    };
    for (const Caso &c : casos) {
        // The starting values are ones no row holds, so an output left unwritten makes the case
        // fail.
        QString letra = QStringLiteral("?");
        std::int16_t boca = -5;
        std::int32_t numero = -5;
        EXPECT_TRUE(vouchers::GetDatos(c.id, c.tipo, letra, boca, numero)) << c.tipo;
        EXPECT_EQ(letra, QString::fromLatin1(c.letra)) << c.tipo;
        EXPECT_EQ(boca, c.boca) << c.tipo;
        EXPECT_EQ(numero, c.numero) << c.tipo;
    }
}

TEST_P(ComprobanteStockTest, GetDatosOfAMissingVoucherLeavesTheOutputsAlone) {
    QString letra = QStringLiteral("?");
    std::int16_t boca = -5;
    std::int32_t numero = -5;

    // Callers must look at the result, because on false the variables keep whatever they held
    // before.
    EXPECT_FALSE(vouchers::GetDatos(99, 1, letra, boca, numero));

    EXPECT_EQ(letra, QStringLiteral("?"));
    EXPECT_EQ(boca, -5);
    EXPECT_EQ(numero, -5);
}

TEST_P(ComprobanteStockTest, CancellingAQuotationMarksItAndLogsTheAnswer) {
    comprobante("Presupuestos", 5, 10, "X", 1, 5, "", "");
    comprobante("Presupuestos", 6, 10, "X", 1, 6, "", "");

    // The type goes first and the id second, the opposite of GetDatos.
    EXPECT_TRUE(vouchers::CancelarComprobante(10, 5));

    // The mark is written over the link column Anterior, so the voucher stops pointing to its
    // source.
    EXPECT_EQ(consultar("SELECT Anterior FROM Presupuestos WHERE NroInterno = 5").toString(), "CANCEL");
    // A neighbour of the same type stays as it was, so the UPDATE is limited to the one id.
    EXPECT_EQ(consultar("SELECT Anterior FROM Presupuestos WHERE NroInterno = 6").toString(), "");
    EXPECT_EQ(log, QStringList{"1|Cancelacion de PRE RESPUESTA: SI"});
}

TEST_P(ComprobanteStockTest, ACancelThatCannotBeWrittenIsShownAndNotLogged) {
    comprobante("Presupuestos", 5, 13, "X", 1, 5, "", "");
    testsupport::hacerFallar(*conexion, ruta(), "UPDATE", "Presupuestos");

    EXPECT_FALSE(vouchers::CancelarComprobante(13, 5));

    // The entry is written only once the mark is stored; otherwise the log would tell of a
    // cancellation that did not happen.
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(consultar("SELECT Anterior FROM Presupuestos WHERE NroInterno = 5").toString(), "");
}

// Runs every test above on both engines, named by nombreBase in the results.
INSTANTIATE_TEST_SUITE_P(Bases, ComprobanteStockTest, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
