/*
 * Runs the voucher queries against a real database, on SQLite and on MySQL: stock from voucher
 * lines, the next number of a series, the type of a stored voucher and the total of a receipt.
 * Each test starts from an empty family database and inserts its own rows through small helpers,
 * with quantities and numbers picked so that a row counted by mistake changes the result. The
 * session's company and branch set the scope, so some tests change them before calling.
 */
#include "ConsultasFixture.h"

#include "common/mMainTramvaleComprobantes.h"
#include "session/mMainTramvaleIni.h"
#include "support/SqliteDirecto.h"

using namespace consultastest;
using platform::Currency;

namespace {

// A null pointer becomes the keyword NULL without quotes. The text isn't escaped, so a quote
// inside it has to arrive already doubled.
QString valor(const char *texto) {
    return texto ? QStringLiteral("'") + QString::fromUtf8(texto) + QStringLiteral("'")
                 : QStringLiteral("NULL");
}

class Comprobantes : public ConsultasAmbasBases {
protected:
    // A numero of 0 stands for "same as nro", which keeps the numbers distinct in tests that don't
    // care about them. Letra is pasted between quotes as it comes.
    void factura(int nro, int tipo, int empresa, int sucursal, const char *fecha, const char *afecta,
                 const char *anulada, int boca = 9, const char *letra = "Z", int numero = 0) {
        ejecutar(
            QStringLiteral(
                "INSERT INTO Facturas (NroInterno, Tipo, Empresa, Sucursal, Boca, Letra, Numero, "
                "Fecha, AfectaStock, Anulada) VALUES (%1, %2, %3, %4, %5, '%6', %7, '%8', %9, %10)")
                .arg(nro)
                .arg(tipo)
                .arg(empresa)
                .arg(sucursal)
                .arg(boca)
                .arg(QString::fromUtf8(letra))
                .arg(numero ? numero : nro)
                .arg(QString::fromUtf8(fecha) + QStringLiteral(" 00:00:00"), valor(afecta), valor(anulada)));
    }
    // The quantity is passed as text so that 3.5 reaches the SQL exactly as written.
    void linea(int nro, int producto, int combinacion, const char *cantidad) {
        ejecutar(
            QStringLiteral("INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad) "
                           "VALUES (%1, %2, %3, %4)")
                .arg(nro)
                .arg(producto)
                .arg(combinacion)
                .arg(QString::fromUtf8(cantidad)));
    }
    // For product 1, combination 0, invoice 1 adds 10 and invoice 2 takes 3.5 in branch 1, invoice
    // 5 adds 2 in branch 2, and invoice 7 takes 4 in company 2. The remaining vouchers must not
    // count: 3 is annulled, 4 has AfectaStock "N", and the loop adds types that don't move stock.
    void cargarStock() {
        ejecutar(
            {"INSERT INTO Productos (IdProducto, Empresa, Numero, BajaStock) VALUES (1, 1, 'P1', 'S')",
             "INSERT INTO Productos (IdProducto, Empresa, Numero, BajaStock) VALUES (2, 1, 'P2', 'N')",
             "INSERT INTO Productos (IdProducto, Empresa, Numero, BajaStock) VALUES (3, 1, 'P3', NULL)"});
        factura(1, 0, 1, 1, "2024-03-01", "S", "N");
        linea(1, 1, 0, "10");
        // A large quantity on another combination, so that mixing the two would be plain to see.
        linea(1, 1, 1, "1000");
        linea(1, 2, 0, "5");
        linea(1, 3, 0, "5");
        factura(2, 1, 1, 1, "2024-03-05", "S", "N");
        linea(2, 1, 0, "3.5");
        factura(3, 1, 1, 1, "2024-03-05", "S", "S");
        linea(3, 1, 0, "100");
        factura(4, 11, 1, 1, "2024-03-05", "N", "N");
        linea(4, 1, 0, "50");
        // Null in both flags counts as affecting stock and not annulled.
        factura(5, 4, 1, 2, "2024-03-10", nullptr, nullptr);
        linea(5, 1, 0, "2");
        // These are flagged as affecting stock, so only their type can keep them out.
        for (int tipo : {8, 9, 10, 13}) {
            factura(10 + tipo, tipo, 1, 1, "2024-03-05", "S", "N");
            linea(10 + tipo, 1, 0, "7");
        }
        factura(7, 5, 2, 1, "2024-03-05", "S", "N");
        linea(7, 1, 0, "4");
    }
};

TEST_P(Comprobantes, StockCountsTheStockMovingVouchersOfTheScope) {
    cargarStock();
    // A default QDateTime is null and means that no date limit is given.
    const QDateTime cero;
    const QDateTime marzo2(QDate(2024, 3, 2), QTime(0, 0));
    const QDateTime marzo31(QDate(2024, 3, 31), QTime(0, 0));
    struct Caso {
        const char *nombre;
        int producto, combinacion, sucursal;
        QDateTime desde, hasta;
        bool soloEntradas;
        Currency esperado;
    };
    // Currency keeps four decimals, so raw 65000 is 6.5, that is 10 - 3.5. With -99 every branch
    // counts and the 2 of branch 2 makes 8.5. From March 2 on, the entry of 10 drops out and -3.5
    // + 2 gives -1.5. The range applies only when both dates are given.
    const Caso casos[] = {
        {"current branch", 1, 0, 0, cero, cero, false, Currency::fromRaw(65000)},
        {"entries only", 1, 0, 0, cero, cero, true, Currency(10)},
        {"every branch", 1, 0, -99, cero, cero, false, Currency::fromRaw(85000)},
        {"other branch", 1, 0, 2, cero, cero, false, Currency(2)},
        {"branch -1 is a number", 1, 0, -1, cero, cero, false, Currency(0)},
        {"date range", 1, 0, -99, marzo2, marzo31, false, Currency::fromRaw(-15000)},
        {"one zero date ignores the range", 1, 0, -99, marzo2, cero, false, Currency::fromRaw(85000)},
        {"other combination", 1, 1, 0, cero, cero, false, Currency(1000)},
        {"product without stock", 2, 0, 0, cero, cero, false, Currency(0)},
        {"BajaStock Null", 3, 0, 0, cero, cero, false, Currency(0)},
    };
    for (const Caso &caso : casos) {
        // The branch is passed by reference and may be rewritten, so each case works on its own
        // copy.
        std::int32_t sucursal = caso.sucursal;
        EXPECT_EQ(mMainTramvale::StockPorComprobantes(caso.producto, caso.combinacion, sucursal, caso.desde,
                                                      caso.hasta, caso.soloEntradas),
                  caso.esperado)
            << caso.nombre;
    }
}

TEST_P(Comprobantes, BranchZeroIsTheCurrentOneAndIsWrittenBack) {
    cargarStock();
    // With branch 2 as the current one, only the entry of 2 counts.
    sesion.SucursalActual = 2;
    std::int32_t sucursal = 0;
    EXPECT_EQ(mMainTramvale::StockPorComprobantes(1, 0, sucursal, {}, {}, false), Currency(2));
    EXPECT_EQ(sucursal, 2);
}

TEST_P(Comprobantes, StockPorEmpresaOtherThanNCountsEveryCompanyAndBranch) {
    cargarStock();
    mMainTramvale::EscribirIniServidor(QStringLiteral("StockPorEmpresa"), QStringLiteral("S"));
    // The requested branch no longer matters: 10 - 3.5 + 2 - 4 = 4.5, with the 4 taken in company
    // 2 included.
    for (int sucursalPedida : {0, 2, -99}) {
        std::int32_t sucursal = sucursalPedida;
        EXPECT_EQ(mMainTramvale::StockPorComprobantes(1, 0, sucursal, {}, {}, false),
                  Currency::fromRaw(45000))
            << sucursalPedida;
    }
}

TEST_P(Comprobantes, NextNumberIsTheHighestOfTheSeriesPlusOne) {
    factura(101, 1, 1, 1, "2024-03-01", "S", "N", 1, "A", 39);
    factura(102, 1, 1, 1, "2024-03-01", "S", "N", 1, "A", 41);
    factura(103, 1, 1, 1, "2024-03-01", "S", "N", 1, "B", 7);
    // This row and the two after it differ from the series in branch, company or type alone, and
    // their higher numbers would show up in the result if that column were left out of the filter.
    factura(104, 1, 1, 2, "2024-03-01", "S", "N", 1, "A", 90);
    factura(105, 1, 2, 1, "2024-03-01", "S", "N", 1, "A", 91);
    factura(106, 2, 1, 1, "2024-03-01", "S", "N", 1, "A", 92);
    ejecutar(
        {"INSERT INTO Presupuestos (NroInterno, Tipo, Empresa, Sucursal, Boca, Letra, Numero) "
         "VALUES (1, 10, 1, 1, 3, 'X', 5)",
         "INSERT INTO Presupuestos (NroInterno, Tipo, Empresa, Sucursal, Boca, Letra, Numero) "
         "VALUES (2, 13, 1, 2, 3, 'X', 8)"});
    struct Caso {
        int tipo, boca;
        const char *letra;
        int esperado;
    };
    // Invoices of type 1, point of sale 1, letter A go from 41 to 42, and a series without rows
    // starts at 1. Type 10 ignores point of sale and letter, so 7 and "Q" still give 5 + 1 = 6.
    // Type 13 gives 1 because its only row belongs to branch 2.
    const Caso casos[] = {{1, 1, "A", 42}, {1, 1, "B", 8},  {1, 2, "A", 1},  {1, 1, "C", 1}, {2, 1, "A", 93},
                          {3, 1, "A", 1},  {10, 7, "Q", 6}, {10, 3, "X", 6}, {13, 3, "X", 1}};
    for (const Caso &caso : casos)
        EXPECT_EQ(mMainTramvale::ProximoNumeroComprobante(caso.tipo, static_cast<std::int16_t>(caso.boca),
                                                          QString::fromUtf8(caso.letra)),
                  caso.esperado)
            << caso.tipo << " " << caso.boca << caso.letra;
}

// The next number reads one entry of an index, however long the series: invoices by company,
// branch, type, letter and point of sale; quotations and orders by company, branch and type alone.
TEST_P(Comprobantes, NextNumberReadsOneIndexEntry) {
    QStringList consultas;
    conexion->setStatementHook([&](const QString &sql) { consultas << sql; });
    mMainTramvale::ProximoNumeroComprobante(1, 1, QStringLiteral("A"));
    mMainTramvale::ProximoNumeroComprobante(10, 3, QStringLiteral("X"));
    mMainTramvale::ProximoNumeroComprobante(13, 3, QStringLiteral("X"));
    // Removed before the plans are asked for, so that those statements can't join the list being
    // walked and the hook doesn't outlive the local list it refers to.
    conexion->setStatementHook({});
    // One statement per call; the loop below also pairs each with its index name by position.
    ASSERT_EQ(consultas.size(), 3);
    const QStringList indices = {"ix_Facturas_Numero", "ix_Presupuestos_Serie", "ix_Presupuestos_Serie"};
    for (qsizetype i = 0; i < consultas.size(); ++i) {
        if (GetParam() == Base::MySql) {
            // The server answers MAX from the index alone, without reading the table.
            const auto plan = conexion->driver().query("EXPLAIN " + consultas[i]);
            ASSERT_EQ(plan.rows.size(), 1u);
            QString extra;
            for (size_t c = 0; c < plan.columns.size(); ++c)
                if (plan.columns[c].name.compare("Extra", Qt::CaseInsensitive) == 0)
                    extra = plan.rows.front()[c].toString();
            // With no row in the series the same index lookup reports that it found none.
            EXPECT_TRUE(extra == "Select tables optimized away" || extra == "No matching min/max row")
                << consultas[i].toStdString() << ": " << extra.toStdString();
        } else {
            // Column 3 of SQLite's query plan is the detail text, which names the index used.
            const QString plan =
                testsupport::columnaEnConexion(*conexion, "EXPLAIN QUERY PLAN " + consultas[i], 3)
                    .join(QString());
            EXPECT_TRUE(plan.contains(indices[i])) << plan.toStdString();
        }
    }
}

TEST_P(Comprobantes, NextNumberQuotesTheLetter) {
    // The doubled quote is stored as a single one. The lookup passes that single quote and must
    // escape it itself to find number 4 and return 5.
    factura(101, 1, 1, 1, "2024-03-01", "S", "N", 1, "''", 4);
    EXPECT_EQ(mMainTramvale::ProximoNumeroComprobante(1, 1, QStringLiteral("'")), 5);
}

TEST_P(Comprobantes, TypeOfAStoredVoucher) {
    factura(1, 11, 1, 1, "2024-03-01", "S", "N");
    // Number 1 exists in both tables with different types, so the flag alone decides which is
    // read. A null type gives -1, the same as a missing voucher.
    ejecutar({"INSERT INTO Facturas (NroInterno, Tipo) VALUES (2, NULL)",
              "INSERT INTO Presupuestos (NroInterno, Tipo) VALUES (1, 13)"});
    EXPECT_EQ(mMainTramvale::TipoPorNroInterno(1, false), 11);
    EXPECT_EQ(mMainTramvale::TipoPorNroInterno(1, true), 13);
    EXPECT_EQ(mMainTramvale::TipoPorNroInterno(2, false), -1);
    EXPECT_EQ(mMainTramvale::TipoPorNroInterno(3, false), -1);
    EXPECT_EQ(mMainTramvale::TipoPorNroInterno(3, true), -1);
}

TEST_P(Comprobantes, TotalOfAReceiptIsItsDetailsRoundedToTheGeneralDecimals) {
    sesion.FormatoGeneral = QStringLiteral("##########,##0.00");
    ejecutar({"INSERT INTO CobrosPagos (IdCobroPago, RetIIBB, RetIVA, RetGanancias) VALUES (1, 0, 0, 0)",
              "INSERT INTO CobrosPagos (IdCobroPago) VALUES (2)",
              "INSERT INTO CobrosPagos_Detalles (IdDetalle, IdCobroPago, Importe) VALUES (1, 1, 10.125)",
              "INSERT INTO CobrosPagos_Detalles (IdDetalle, IdCobroPago, Importe) VALUES (2, 1, 5.5)",
              "INSERT INTO CobrosPagos_Detalles (IdDetalle, IdCobroPago, Importe) VALUES (3, 4, 99)"});
    // 10.125 + 5.5 = 15.625, which becomes 15.63 at two decimals: the half goes up, where rounding
    // to even would give 15.62.
    EXPECT_EQ(mMainTramvale::TotalCobroPago(1), Currency::fromRaw(156300));
    EXPECT_EQ(mMainTramvale::TotalCobroPago(2), Currency());
    // The detail of 99 has no receipt row of its own, so it adds up to nothing.
    EXPECT_EQ(mMainTramvale::TotalCobroPago(4), Currency());
}

INSTANTIATE_TEST_SUITE_P(Bases, Comprobantes, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
