/*
 * Builds databases and installations filled with the demo rows and checks them from outside, by
 * reading back rows, files and exit codes. Most tests share a fixture that makes a fresh SQLite
 * database for each test, so a test may change rows without disturbing the next. Amounts are
 * worked out again here in whole centavos and compared with the stored ones. Later tests run the
 * installer and the command-line tool in temporary folders, and some need a MySQL data source and
 * skip without one. The expected dates depend on a global date shift, which the last test moves
 * and puts back.
 */
#include "data/SchemaInstaller.h"
#include "demo/DemoData.h"
#include "demo/DemoOrigen.h"
#include "demo/DemoRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ini/IniStore.h"
#include "platform/report/Informe.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "support/FamilyDatabase.h"
#include "support/OdbcTestDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <cmath>
#include <set>

namespace {

using platform::db::Connection;
using testsupport::scalar;

// Rounds instead of truncating because a product such as 0.29 * 100 falls just below 29 as a
// double. It also serves for quantities and percentages, so 21 % becomes 2100 and a quantity of 2
// becomes 200. A NULL counts as 0.
qint64 centavos(const QVariant &value) {
    return std::llround(value.toDouble() * 100);
}

// Independent of the code under test: the AFIP weights over the first ten digits.
bool cuitValido(const QString &cuit) {
    static const QRegularExpression forma(R"(^\d\d-\d{8}-\d$)");
    // The shape is checked first because the fixed positions read below need eleven digits to be
    // there.
    if (!forma.match(cuit).hasMatch()) return false;
    const QString d = QString(cuit).remove('-');
    const int pesos[] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int suma = 0;
    // For 20-12345678-6 the products add up to 148. 148 % 11 is 5 and 11 - 5 is 6, which agrees
    // with the last digit.
    for (int i = 0; i < 10; ++i) suma += d.at(i).digitValue() * pesos[i];
    const int resto = suma % 11;
    const int digito = resto == 0 ? 0 : 11 - resto;
    // A remainder of 1 gives 10, which a single digit cannot hold, so a number with that remainder
    // is refused whatever its last digit is.
    return digito < 10 && digito == d.at(10).digitValue();
}

// Takes the table names from the schema script itself, so a table added there is compared by the
// tests without a list to maintain here. The name is what follows CREATE TABLE up to the next
// white space.
QStringList familyTables() {
    static const QRegularExpression createTable(R"(^CREATE TABLE (\S+))");
    QStringList tables;
    for (const QString &statement : schema::readStatements("jet/family.sql"))
        if (auto m = createTable.match(statement); m.hasMatch()) tables << m.captured(1);
    return tables;
}

// A skip in SetUp keeps the test body from running, so the tests can use db without checking it
// for null.
class DemoDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        // The second argument asks for the demo rows as well as the tables. A null result means
        // there is no SQLite driver.
        db = testsupport::createFamilyDatabase(dir.file("SS.mdb"), true);
        if (!db) GTEST_SKIP() << "no SQLite driver";
    }
    platform::db::QueryResult query(const QString &sql) { return db->driver().query(sql); }
    // Reads any single number, not just a COUNT: the counter test uses it for a column's value. A
    // NULL reads as 0.
    int count(const QString &sql) { return scalar(*db, sql).toInt(); }

    // Declared before db, so the connection is destroyed before the folder that holds its file.
    testsupport::TempDir dir;
    std::unique_ptr<Connection> db;
};

TEST_F(DemoDatabase, HoldsTheExpectedRowsOfEachKind) {
    // Each case is one query with its expected number, so a change to the demo rows has to be
    // followed here. Some cases add up to figures used elsewhere: 9 orders and 3 budgets are the
    // 12 rows of Presupuestos that the installation tests look for.
    struct Case {
        const char *sql;
        int expected;
    } cases[] = {
        {"SELECT COUNT(*) FROM Empresas WHERE Referencia = 0", 2},
        {"SELECT COUNT(*) FROM Empresas WHERE Referencia > 0", 4},
        {"SELECT COUNT(*) FROM Opciones", 4},
        {"SELECT COUNT(*) FROM Clientes WHERE Tipo = 'C'", 10},
        {"SELECT COUNT(*) FROM Clientes WHERE Tipo = 'P'", 3},
        {"SELECT COUNT(*) FROM Vendedores", 4},
        {"SELECT COUNT(*) FROM Productos", 12},
        {"SELECT COUNT(*) FROM ProductosCombinacionesCabecera WHERE IdCombinacion = 0", 12},
        {"SELECT COUNT(*) FROM Listas_Precios WHERE Nombre = '[ Lista de Precios Principal ]'", 2},
        // The main and second lists, two lists that follow the main one in the first company and one in the
        // second, and one list of cost plus a margin in each.
        {"SELECT COUNT(*) FROM Precios_Venta", 54},
        {"SELECT COUNT(*) FROM ActualizarPreciosVenta", 3},
        {"SELECT COUNT(*) FROM Precios_Venta WHERE Ganancia > 0", 12},
        {"SELECT COUNT(*) FROM Impuestos", 4},
        {"SELECT COUNT(*) FROM EstadoDeComprobantes", 5},
        // Three of them the orders of Santa Fe for both destination rows.
        {"SELECT COUNT(*) FROM Presupuestos WHERE Tipo = 13", 9},
        {"SELECT COUNT(*) FROM Presupuestos WHERE Tipo = 10", 3},
        {"SELECT COUNT(*) FROM Facturas WHERE Tipo = 11", 5},
        {"SELECT COUNT(*) FROM Facturas WHERE Tipo = 1 AND Anterior = 'R5'", 1},
        {"SELECT COUNT(*) FROM Facturas WHERE Tipo = 1 AND Letra = 'A'", 8},
        {"SELECT COUNT(*) FROM Facturas WHERE Tipo = 1 AND Letra IN ('B', 'E')", 2},
        {"SELECT COUNT(*) FROM Facturas WHERE Tipo = 1 AND CAE = '76451238904512'", 1},
        {"SELECT COUNT(*) FROM Facturas WHERE Tipo = 1 AND Letra = 'X'", 2},
        {"SELECT COUNT(*) FROM Facturas WHERE Tipo IN (0, 3, 6)", 4},
        {"SELECT COUNT(*) FROM Facturas WHERE Tipo NOT IN (0, 1, 3, 6, 11)", 0},
        {"SELECT COUNT(*) FROM Facturas WHERE Tipo = 1 AND YaSeImprimio = 'N'", 6},
        {"SELECT COUNT(*) FROM Presupuestos_Articulos", 26},
        {"SELECT COUNT(*) FROM Facturas_Articulos", 38},
        {"SELECT COUNT(*) FROM CtaCte c, Facturas f WHERE c.IdFactura = f.NroInterno AND f.Numero = 123 AND "
         "c.Debe = f.MontoComprobante AND c.Cuota = 1",
         1},
        {"SELECT COUNT(*) FROM xNumeradores WHERE LockedText = 'BLOQUEO'", 1},
        {"SELECT COUNT(*) FROM Comprobantes WHERE NroInterno IN (26, 28, 30, 60)", 13},
        {"SELECT COUNT(*) FROM Clientes c, Transportistas t WHERE c.IdTransportista = t.IdTransportista", 2},
        {"SELECT COUNT(*) FROM CreditosCuotas WHERE IdFinanciacion = 2", 6},
        {"SELECT COUNT(*) FROM ComprobantesItems WHERE Descripcion = 'TOTALIMP' AND CopiaCampo = 1", 13},
        {"SELECT COUNT(*) FROM CtaCte WHERE SaldoInicial = 'S' AND Anulado = 'N'", 10},
        {"SELECT COUNT(*) FROM CtaCte c, Clientes k WHERE c.IdCliente = k.IdCliente AND c.Empresa = "
         "k.Empresa",
         16},  // with the four receipts and payments of the 3rd
        {"SELECT COUNT(*) FROM Caja WHERE Concepto = 'Saldo inicial de caja'", 4},
        {"SELECT COUNT(*) FROM Caja c, Empresas e WHERE c.Sucursal = e.CodEmpresa AND c.Empresa = "
         "e.Referencia",
         7},  // the opening cash and the cash and card of the receipts
        {"SELECT COUNT(*) FROM ComprobantesItems WHERE Descripcion = 'TOTALIMP' AND CopiaCampo = 2", 4},
    };
    // EXPECT rather than ASSERT, so one run reports every count that differs, each with its query.
    for (const Case &c : cases) EXPECT_EQ(count(c.sql), c.expected) << c.sql;
}

// The supplier's income-tax withholding on the second payment of the month: both payments on
// account, 61.728,40 + 145.000,00 - the minimum 160.000,00 = 46.728,40, the scale's first bracket
// (5 % from 0) gives 2.336,42, above the least withholding of 240. The certificate and the payment
// carry that amount, and the load leaves the session as it found it.
void esperarRetencionDelRegimen(Connection &db) {
    // 46.728,40 at 5 % is exactly 2.336,42, so the expected 233642 centavos does not hang on a
    // rounding rule.
    EXPECT_EQ(centavos(scalar(db, "SELECT Importe FROM RETEN_ARCHIVO WHERE NumRet = 1")), 233642);
    EXPECT_EQ(centavos(scalar(db, "SELECT RetGanancias FROM CobrosPagos WHERE IdCobroPago = 9002")), 233642);
}

// Checks the stored amounts first, then loads a second database while the session holds values the
// load would not put there itself. If the load worked in the caller's session, those marks or the
// connection would have changed.
TEST_F(DemoDatabase, TheIncomeTaxWithholdingIsTheOneTheRegimeGivesForTheMonthsPayments) {
    esperarRetencionDelRegimen(*db);
    // Worked out in a session of its own: the caller's stays as it was.
    mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    // A full copy, because the session is global and the marks set next must not reach later
    // tests.
    const mMainTramvale::EstadoSesion antes = sesion;
    sesion.EmpresaActual = 7;
    sesion.RutaServidor = QStringLiteral("/srv/otra");
    auto otra = testsupport::createFamilyDatabase(dir.file("otra.mdb"), true);
    EXPECT_EQ(sesion.EmpresaActual, 7);
    EXPECT_EQ(sesion.RutaServidor, "/srv/otra");
    EXPECT_EQ(sesion.ConexionPrincipal, antes.ConexionPrincipal);
    // Reached even if a check above fails, since EXPECT does not leave the test.
    sesion = antes;
}

// The samples come from four different tables and include signs that are not letters, such as º
// and ×, so a loss of encoding in one table's load shows up.
TEST_F(DemoDatabase, TextsKeepTheirAccents) {
    EXPECT_EQ(scalar(*db, "SELECT Nombre FROM Clientes WHERE IdCliente = 1").toString(),
              QString::fromUtf8("Almacén Don Tito S.R.L."));
    EXPECT_EQ(scalar(*db, "SELECT Nombre FROM Empresas WHERE CodEmpresa = 4").toString(),
              QString::fromUtf8("Ferretería Los Andes S.R.L."));
    EXPECT_EQ(scalar(*db, "SELECT Detalle FROM Facturas_Articulos WHERE IdProducto = 11").toString(),
              QString::fromUtf8("Tarugo de nailon Nº 8 (bolsa × 50)"));
    EXPECT_EQ(scalar(*db, "SELECT Nombre FROM EstadoDeComprobantes WHERE IdEstado = 3").toString(),
              QString::fromUtf8("En preparación"));
}

// Customers with IVA_Tipo 1 are left out of the check. The final count of 16 keeps the test from
// passing on queries that return no rows.
TEST_F(DemoDatabase, EveryCuitHasAValidCheckDigit) {
    int checked = 0;
    for (const char *sql : {"SELECT CUIT FROM Clientes WHERE IVA_Tipo <> 1", "SELECT CUIT FROM Opciones"})
        for (const auto &row : query(sql).rows) {
            EXPECT_TRUE(cuitValido(row.at(0).toString())) << qPrintable(row.at(0).toString());
            ++checked;
        }
    for (const auto &row : query("SELECT CUIT FROM Transportistas").rows) {
        EXPECT_TRUE(cuitValido(row.at(0).toString())) << qPrintable(row.at(0).toString());
        ++checked;
    }
    EXPECT_EQ(checked, 16);
}

// The set ignores repeats, but the demo has ten customers of type C in all. Five conditions in
// each of two companies therefore leave exactly one customer for each condition.
TEST_F(DemoDatabase, EachCompanyHasACustomerOfEveryVatConditionAndItsLetters) {
    for (int empresa : {1, 4}) {
        std::set<int> condiciones;
        for (const auto &row :
             query(QString("SELECT IVA_Tipo FROM Clientes WHERE Tipo = 'C' AND Empresa = %1").arg(empresa))
                 .rows)
            condiciones.insert(row.at(0).toInt());
        EXPECT_EQ(condiciones, (std::set<int>{0, 1, 2, 4, 5})) << empresa;
        // The start-up check asks every company for its four letters.
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM Opciones WHERE Empresa = %1 AND EmpresaLetra = 'A' AND "
                                "EmpresaLetraNoInscripto = 'B' AND EmpresaLetraExento = 'B' AND "
                                "EmpresaLetraMonotributo = 'B'")
                            .arg(empresa)),
                  2);
    }
    // Every customer's condition must exist in the code table. A customer with a NULL condition
    // would be counted here too, because NULL matches no code.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Clientes c WHERE NOT EXISTS "
                    "(SELECT * FROM xTipoIva x WHERE x.Codigo = c.IVA_Tipo)"),
              0);
}

// Recomputes each line in integers, so the comparison is exact and does not depend on how doubles
// round.
TEST_F(DemoDatabase, LineAmountsFollowPriceQuantityAndDiscount) {
    for (const char *table : {"Presupuestos_Articulos", "Facturas_Articulos"})
        for (const auto &row :
             query(QString("SELECT PRECIO, Cantidad, Descuento, Importe FROM ") + table).rows) {
            const qint64 bruto = centavos(row.at(0)) * centavos(row.at(1)) * (10000 - centavos(row.at(2)));
            // Price and quantity each carry a factor of 100 and the discount one of 10000, so
            // dividing by 1000000 leaves centavos. The 500000 added first rounds a half upwards.
            // With a price of 10,50, a quantity of 3 and 10 % off, 1050 * 300 * 9000 is
            // 2835000000, which gives 2835, or 28,35.
            const qint64 esperado =
                (bruto + 500000) / 1000000;  // both factors in centavos, the discount in 1/100 %
            EXPECT_EQ(centavos(row.at(3)), esperado) << table;
        }
}

// Rebuilds each header from its own lines in the order the amounts depend on each other: the sum
// for each rate, the header discount, then the VAT. Changing where the rounding happens would move
// totals by a centavo.
TEST_F(DemoDatabase, HeaderTotalsAgreeWithTheirLines) {
    for (const QString table : {"Presupuestos", "Facturas"}) {
        const auto headers = query(
            "SELECT NroInterno, ImpNeto, ImpExento, ImpIVA, DescuentoMonto, MontoComprobante, "
            "DescuentoPorc FROM " +
            table +
            // VAT on top of the lines: invoices of letters B and C carry it inside, and those of
            // customers charged half the rate again add that half (the voucher amounts' own tests).
            " WHERE NOT (Tipo = 1 AND (Letra IN ('B', 'C') OR IVA_Tipo = 5))");
        // With no headers the loop would check nothing and the test would pass, so an empty result
        // stops it here.
        ASSERT_FALSE(headers.rows.empty());
        for (const auto &h : headers.rows) {
            const QString nro = h.at(0).toString();
            qint64 neto = 0, exento = 0, iva = 0;
            // Grouping by rate and exemption gives one rounding of discount and VAT for each
            // group, not one for each line.
            for (const auto &l : query("SELECT Alic_IVA, GNE, SUM(Importe) FROM " + table +
                                       "_Articulos WHERE NroInterno = " + nro + " GROUP BY Alic_IVA, GNE")
                                     .rows) {
                const qint64 suma = centavos(l.at(2));
                // The header discount comes off each group, rounded to the centavo. A group of
                // 1.000,00 with 10 % off is 100000 - (100000 * 1000 + 5000) / 10000 = 90000, that
                // is 900,00.
                const qint64 base = suma - (suma * centavos(h.at(6)) + 5000) / 10000;
                // A line marked E counts as exempt whatever its rate says, and adds no VAT.
                if (l.at(1).toString() == "E") {
                    exento += base;
                } else {
                    neto += base;
                    // The VAT is taken on the discounted base. 900,00 at 21 % is (90000 * 2100 +
                    // 5000) / 10000 = 18900, that is 189,00.
                    iva += (base * centavos(l.at(0)) + 5000) / 10000;
                }
            }
            EXPECT_EQ(centavos(h.at(1)), neto) << qPrintable(table + " " + nro);
            EXPECT_EQ(centavos(h.at(2)), exento) << qPrintable(table + " " + nro);
            EXPECT_EQ(centavos(h.at(3)), iva) << qPrintable(table + " " + nro);
            EXPECT_EQ(centavos(h.at(5)), neto + exento + iva) << qPrintable(table + " " + nro);
        }
    }
}

// A voucher is pending while Siguiente is empty or NULL and it is not cancelled. Of the 9 orders
// one is processed, which leaves 8, and of the 5 vouchers of type 11 one is, which leaves 4. All 3
// budgets are still pending.
TEST_F(DemoDatabase, OriginsArePendingExceptTheProcessedOrder) {
    const char *pendiente = " AND (Siguiente = '' OR Siguiente IS NULL) AND Anulada = 'N'";
    // Three of them the orders of Santa Fe for both destination rows.
    EXPECT_EQ(count(QString("SELECT COUNT(*) FROM Presupuestos WHERE Tipo = 13") + pendiente), 8);
    EXPECT_EQ(count(QString("SELECT COUNT(*) FROM Presupuestos WHERE Tipo = 10") + pendiente), 3);
    EXPECT_EQ(count(QString("SELECT COUNT(*) FROM Facturas WHERE Tipo = 11") + pendiente), 4);
    // The processed order is the one whose Siguiente is F, and its state must have moved along
    // with it.
    EXPECT_EQ(scalar(*db, "SELECT IdEstado FROM Presupuestos WHERE Siguiente = 'F'").toInt(), 2);
    // A fixed date can be expected here because the demo dates are not shifted while this test
    // runs.
    EXPECT_EQ(scalar(*db, "SELECT Fecha FROM Presupuestos WHERE Tipo = 13 AND Empresa = 1 AND Numero = 101")
                  .toDate(),
              QDate(2026, 11, 16));
    // One order line is already partly delivered.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM Presupuestos_Articulos WHERE Entregado > 0 AND Entregado < Cantidad"), 1);
}

// Goes from each counter to the vouchers it numbers and compares it with the highest number in
// that series. A counter behind its series would hand out a number already in use.
TEST_F(DemoDatabase, CountersHoldTheLastNumberOfEachSeries) {
    // The BLOQUEO row is not a counter and its text would not split into three parts.
    const auto counters = query(
        "SELECT LockedText, Numerador, Empresa, Sucursal FROM xNumeradores "
        "WHERE LockedText <> 'BLOQUEO'");
    int series = 0;
    for (const auto &row : counters.rows) {
        // A key such as PED-X-0001 splits into the kind of voucher, its letter and its Boca. toInt
        // drops the zeros, so 0001 is compared as 1.
        const QStringList key = row.at(0).toString().split('-');
        ASSERT_EQ(key.size(), 3);
        const QString table = key.at(0) == "REM" || key.at(0) == "FAC" ? "Facturas" : "Presupuestos";
        // The same prefix picks both table and type: REM is type 11 and FAC type 1 in Facturas,
        // PED is 13 and PRE is 10 in Presupuestos.
        const int tipo = key.at(0) == "REM" ? 11 : key.at(0) == "PED" ? 13 : key.at(0) == "PRE" ? 10 : 1;
        const QVariant last =
            scalar(*db, QString("SELECT MAX(Numero) FROM %1 WHERE Tipo = %2 AND Letra = '%3' AND "
                                "Boca = %4 AND Empresa = %5 AND Sucursal = %6")
                            .arg(table)
                            .arg(tipo)
                            .arg(key.at(1))
                            .arg(key.at(2).toInt())
                            .arg(row.at(2).toInt())
                            .arg(row.at(3).toInt()));
        // MAX over no vouchers gives NULL, so the counter of an unused series must stand at 0.
        EXPECT_EQ(row.at(1).toInt(), last.isNull() ? 0 : last.toInt()) << qPrintable(row.at(0).toString());
        ++series;
    }
    // With the orders of Santa Fe, whose series is their own.
    EXPECT_EQ(series, 19);
}

// The item query of a generation run over pending orders: every column it names exists, and the
// unqualified ones (IdLista, IVA_Tipo) belong to one table only.
TEST_F(DemoDatabase, PendingOrderLinesAnswerTheRunsItemQuery) {
    const auto lines = query(
        " SELECT pre.presupuestoconiva,pa.DescuentoTexto, pa.Detalle, pre.Tipo, pre.Boca, pre.DescuentoPorc,"
        "pre.descuentototal,pre.numero,pre.letra,p.Nombre,IdLista,IVA_Tipo,p.idproducto,pa.Comision,pre."
        "idvendedor,"
        "(pa.cantidad - IIF(IsNull(pa.entregado),0,pa.Entregado)) as CantidadTotal,pa.Precio, pa.Alic_Iva, "
        "pa.nrointerno, pre.idcliente,pa.descuento,pa.id,p.numero as CodProdPrincipal "
        " FROM Presupuestos_Articulos pa, productos p, Presupuestos pre"
        " WHERE p.idproducto = pa.idproducto AND pa.nrointerno = pre.nrointerno "
        " AND (pre.siguiente = '' or isnull(pre.siguiente))  AND pre.Tipo = 13 AND pre.Empresa = 1"
        " AND pre.Sucursal = 2 ORDER BY pa.id");
    // The lines come back in the order of their id, which the check on the first product code
    // below relies on.
    ASSERT_EQ(lines.rows.size(), 7u);
    qint64 pendiente = 0;
    // Column 15, counted from 0, is CantidadTotal, the quantity ordered less what was delivered.
    for (const auto &row : lines.rows) pendiente += centavos(row.at(15));
    // The quantities add up to 67, so 6700 in hundredths.
    EXPECT_EQ(pendiente, (10 + 24 + 12 + 6 + 2 + 3 + 10) * 100);  // the partly delivered line counts 4 - 2
    EXPECT_EQ(lines.rows.front().at(22).toString(), "ALM001");
}

// Opens the counter through an editable recordset, changes one field and writes it with update().
// Both companies have a counter with the same text, so the last check makes sure that the other
// company's row kept its 102.
TEST_F(DemoDatabase, CounterRowsAreWrittenBackThroughARecordset) {
    platform::db::Recordset counters;
    counters.open(
        "SELECT * FROM xNumeradores WHERE LockedText = 'PED-X-0001' AND Empresa = 1 AND Sucursal = 2", *db,
        platform::db::CursorType::Keyset, platform::db::LockType::Optimistic);
    ASSERT_EQ(counters.recordCount(), 1);
    EXPECT_EQ(counters["Numerador"].value().toInt(), 103);
    counters["Numerador"] = 104;
    counters.update();
    counters.close();
    EXPECT_EQ(count("SELECT Numerador FROM xNumeradores WHERE LockedText = 'PED-X-0001' AND Empresa = 1"),
              104);
    EXPECT_EQ(count("SELECT Numerador FROM xNumeradores WHERE LockedText = 'PED-X-0001' AND Empresa = 4"),
              102);
}

// Compares whole rows of every table in the schema script, so a value taken from the clock or from
// chance would show as a difference. Sorting by the first two columns keeps the comparison from
// depending on the order in which the rows are read.
TEST_F(DemoDatabase, IsTheSameOnEveryRun) {
    auto other = testsupport::createFamilyDatabase(dir.file("Otra.mdb"), true);
    ASSERT_TRUE(other);
    for (const QString &table : familyTables()) {
        const QString sql = "SELECT * FROM " + table + " ORDER BY 1, 2";
        EXPECT_EQ(query(sql).rows, other->driver().query(sql).rows) << qPrintable(table);
    }
}

TEST(DemoDataLoad, AFailureHalfwayLeavesNoRows) {
    testsupport::TempDir dir;
    auto db = testsupport::createFamilyDatabase(dir.file("SS.mdb"), false);
    if (!db) GTEST_SKIP() << "no SQLite driver";
    // The failure has to come after some rows are in, or there would be nothing to undo. The empty
    // Provincias then shows that the earlier rows went back with the transaction.
    db->execute("DROP TABLE Transportistas");  // loaded after the code tables
    EXPECT_THROW(demo::cargarDatosFamilia(*db), platform::VbError);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(scalar(*db, "SELECT COUNT(*) FROM Provincias").toInt(), 0);
}

TEST(DemoInstallation, MakesTheProgramAndServerFoldersAndNeverOverwritesThem) {
    testsupport::TempDir dir;
    // The first run doubles as the test for a SQLite driver: an error here skips the test instead
    // of failing it.
    try {
        demo::crearInstalacion(dir.path());
    } catch (const platform::VbError &e) {
        GTEST_SKIP() << "no SQLite driver: " << qPrintable(e.description());
    }
    const QString programa = dir.file("programa"), servidor = dir.file("servidor");
    EXPECT_TRUE(QFileInfo(servidor + "/SS.mdb").isFile());
    // Only the demo's own files: the program brings its installed files itself.
    EXPECT_EQ(QDir(programa).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"Bases.ini", "VornLocal.ini"}));
    EXPECT_EQ(platform::IniStore::read(programa + "/Bases.ini", "SERVIDOR", "RUTA_DB", ""),
              QDir(servidor).absolutePath());
    // The second run into the same folder must throw. The database is opened after that, so its 12
    // rows also show that the refused run left it alone.
    EXPECT_THROW(demo::crearInstalacion(dir.path()), platform::VbError);
    Connection ss;
    ss.open(schema::jetConnectionText(servidor + "/SS.mdb"));
    EXPECT_EQ(scalar(ss, "SELECT COUNT(*) FROM Presupuestos").toInt(), 12);
    // Its past invoices are printed: "Imprimir solo las no impresas" offers only what a run leaves.
    EXPECT_GT(scalar(ss, "SELECT COUNT(*) FROM Facturas WHERE Tipo = 1").toInt(), 0);
    // The bare demo load leaves six invoices marked N, so it is the installation that has to mark
    // them as printed. NULL is tested apart because NULL <> 'S' is not true in SQL, and such a row
    // would escape the count.
    EXPECT_EQ(scalar(ss,
                     "SELECT COUNT(*) FROM Facturas WHERE Tipo = 1 AND (YaSeImprimio IS NULL OR "
                     "YaSeImprimio <> 'S')")
                  .toInt(),
              0);
}

// The files installed with the program, as the build makes them for the package: made anew over
// earlier ones, the translations in IDIOMAS.MDB, and each one read by the program's own readers.
TEST(ArchivosInstalados, TheMakerWritesTheTemplateTheTranslationsAndTheReportFiles) {
    testsupport::TempDir dir;
    const QString carpeta = dir.file("share/tramvale");
    QDir().mkpath(carpeta);
    // The old file is plain text, not a database. The translations can be read below only if the
    // maker replaced it instead of opening it.
    QFile viejo(carpeta + "/IDIOMAS.MDB");
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("de una compilación anterior");
    viejo.close();
    try {
        demo::crearArchivosInstalados(carpeta);
    } catch (const platform::VbError &e) {
        GTEST_SKIP() << "no SQLite driver: " << qPrintable(e.description());
    }
    // The listing is exact and takes in hidden files, so a leftover temporary file would fail it
    // as surely as a missing one.
    EXPECT_EQ(QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"IDIOMAS.MDB", "RetenIIBB.Rpt", "RetenImp.Rpt", "Temporal.mdb"}));
    Connection idiomas;
    idiomas.open(schema::jetConnectionText(carpeta + "/IDIOMAS.MDB"));
    // The word chosen has a ç in its translation, so the reading checks the encoding as well as
    // the row.
    EXPECT_EQ(scalar(idiomas, "SELECT Traduccion FROM Idiomas_Equivalencias WHERE Texto = 'Presupuesto'")
                  .toString(),
              QString::fromUtf8("Orçamento"));
    Connection temporal;
    temporal.open(schema::jetConnectionText(carpeta + "/Temporal.mdb"));
    EXPECT_TRUE(temporal.isOpen());
    for (const char *informe : {"RetenIIBB.Rpt", "RetenImp.Rpt"})
        EXPECT_NO_THROW(platform::report::Informe::Abrir(carpeta + "/" + informe)) << informe;
}

// A foreign SS.mdb already in the server folder makes the run fail after it may have begun making
// folders. Afterwards the listings must show what was there before and nothing more, so the
// clean-up has to tell its own files from those it found.
TEST(DemoInstallation, AFailedRunRemovesWhatItMadeAndKeepsWhatWasThere) {
    testsupport::TempDir dir;
    QDir(dir.path()).mkpath("servidor");
    QFile ajeno(dir.file("servidor/SS.mdb"));
    ASSERT_TRUE(ajeno.open(QIODevice::WriteOnly));
    ajeno.write("de otra instalación");
    ajeno.close();
    EXPECT_THROW(demo::crearInstalacion(dir.path()), platform::VbError);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"servidor"});
    EXPECT_EQ(QDir(dir.file("servidor")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"SS.mdb"});
    // A run into a folder that did not exist leaves no folder behind.
    EXPECT_THROW(demo::crearInstalacion(dir.file("nueva/sub"), "origen_que_no_existe"), platform::VbError);
    EXPECT_FALSE(QFileInfo::exists(dir.file("nueva/sub")));
}

// The decision is a function of the server's setting and its list of tables, so the cases need no
// server.
TEST(DemoInstallation, AServerThatCannotHoldTheFamilyDatabaseIsRefusedWithItsReason) {
    struct Caso {
        // The server's lower_case_table_names. Just 1 is accepted here, and the case with 2 and a
        // table present shows that the setting is reported ahead of the tables.
        int minusculas;
        QStringList tablas;
        // How the refusal must begin. An empty text stands for a source that is accepted.
        QString comienzo;
    };
    const Caso casos[] = {
        {0, {}, "El servidor del origen de datos vorn tiene lower_case_table_names=0. Tramvale"},
        {2, {"Clientes"}, "El servidor del origen de datos vorn tiene lower_case_table_names=2. Tramvale"},
        {1,
         {"Clientes", "Facturas"},
         "La base de datos del origen de datos vorn ya tiene las tablas de la familia "
         "(Clientes, Facturas...)"},
        {1, {}, ""},
    };
    for (const Caso &caso : casos) {
        const QString motivo = demo::motivoParaRechazarOrigen("vorn", caso.minusculas, caso.tablas);
        // The empty case is asked for separately because every text starts with an empty one, so
        // startsWith alone would let any refusal pass.
        EXPECT_TRUE(caso.comienzo.isEmpty() ? motivo.isEmpty() : motivo.startsWith(caso.comienzo))
            << motivo.toStdString();
        // Each refusal closes by saying that nothing was created, and an accepted source gives no
        // text at all.
        EXPECT_EQ(motivo.endsWith("No se creó nada."), !caso.comienzo.isEmpty());
    }
}

// The tool itself, as a newcomer runs it, from a folder of no importance.
TEST(MakeDemo, AskingForHelpOrAWrongArgumentPrintsTheUsageAndMakesNothing) {
    // The tool is looked for one folder above the test program, where the build leaves it.
    const QString herramienta = QCoreApplication::applicationDirPath() + "/../make_demo";
    if (!QFileInfo::exists(herramienta)) GTEST_SKIP() << "make_demo not built";
    struct Caso {
        QStringList argumentos;
        int codigo;
    };
    // Help ends with 0 and wrong arguments with 2. A data source without a folder counts as wrong,
    // and so do two folders.
    for (const Caso &caso : {Caso{{"--help"}, 0}, Caso{{"-h"}, 0}, Caso{{"-x"}, 2},
                             Caso{{"--dsn", "vorn"}, 2}, Caso{{"a", "b"}, 2}}) {
        testsupport::TempDir desde;
        QProcess p;
        // Starts in an empty folder, so anything the tool made under a relative path would appear
        // in the listing at the end.
        p.setWorkingDirectory(desde.path());
        p.start(herramienta, caso.argumentos);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), caso.codigo) << caso.argumentos.join(' ').toStdString();
        // Usage that was asked for goes to the standard output, and usage that answers a mistake
        // goes to the error output.
        const QByteArray salida = caso.codigo == 0 ? p.readAllStandardOutput() : p.readAllStandardError();
        EXPECT_TRUE(salida.startsWith("Uso: tramvale-demo <carpeta> [--dsn <origen ODBC>]"))
            << salida.toStdString();
        EXPECT_EQ(QDir(desde.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
}

// With no argument the demo goes to the program folder the program itself would use, with the
// server folder inside it; a second run finds Bases.ini and writes over nothing.
TEST(MakeDemo, WithNoArgumentItMakesTheDemoInTheProgramFolderAndNeverOverAnother) {
    const QString herramienta = QCoreApplication::applicationDirPath() + "/../make_demo";
    if (!QFileInfo::exists(herramienta)) GTEST_SKIP() << "make_demo not built";
    testsupport::TempDir desde;
    const QString programa = desde.file("programa");
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // Set just in the child's environment, so the test process and the other tests keep theirs.
    entorno.insert("TRAMVALE_HOME", programa);
    // Runs the tool once and returns its exit code and output, with the error text handed out
    // through the pointer and replaced on each call. The wait is checked with EXPECT because
    // ASSERT returns without a value, which a lambda that returns one does not allow.
    const auto correr = [&](QString *errores) {
        QProcess p;
        p.setProcessEnvironment(entorno);
        p.setWorkingDirectory(desde.path());
        p.start(herramienta, {});
        EXPECT_TRUE(p.waitForFinished(120000));
        *errores = QString::fromUtf8(p.readAllStandardError());
        return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()));
    };
    QString errores;
    const auto [codigo, salida] = correr(&errores);
    ASSERT_EQ(codigo, 0) << errores.toStdString();
    EXPECT_TRUE(salida.contains("Para iniciarla: TRAMVALE_HOME=" + programa + " ")) << salida.toStdString();
    EXPECT_TRUE(QFileInfo::exists(programa + "/servidor/SS.mdb"));
    const QString basesIni = programa + "/Bases.ini";
    EXPECT_EQ(platform::IniStore::read(basesIni, "SERVIDOR", "RUTA_DB", {}), programa + "/servidor");
    // Taken before the second run, so that a rewrite with identical contents would still be
    // noticed.
    const QDateTime escrito = QFileInfo(basesIni).lastModified();

    const auto [otraVez, nada] = correr(&errores);
    // A refusal to overwrite ends with 1, apart from the 2 given for wrong arguments.
    EXPECT_EQ(otraVez, 1);
    EXPECT_TRUE(errores.contains("El archivo ya existe: " + basesIni)) << errores.toStdString();
    EXPECT_EQ(QFileInfo(basesIni).lastModified(), escrito);
    EXPECT_TRUE(QFileInfo::exists(programa + "/servidor/SS.mdb"));

    // Under another spelling it is the same file to the program, and as much an installation.
    ASSERT_TRUE(QFile::rename(basesIni, programa + "/bases.INI"));
    // The third run meets bases.INI in place of Bases.ini. It must find the file whatever its
    // case, name it in the error as it is spelt on disk, and not write a second one beside it.
    const auto [deNuevo, tampoco] = correr(&errores);
    EXPECT_EQ(deNuevo, 1);
    EXPECT_TRUE(errores.contains("El archivo ya existe: " + programa + "/bases.INI"))
        << errores.toStdString();
    EXPECT_FALSE(QFileInfo::exists(basesIni));
}

// Repeats a sample of the SQLite checks on the server: row counts, an accented name, a total of
// 54.462,55 and the withholding. The same rows must give the same figures on both engines.
TEST(DemoDataMySql, LoadsOnTheServer) {
    if (!testsupport::OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN not set";
    testsupport::OdbcTestDatabase base;
    Connection db;
    db.open(base.databaseText());
    schema::createFamilyDatabase(db);
    demo::cargarDatosFamilia(db);
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM Presupuestos").toInt(), 12);
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM Facturas_Articulos").toInt(), 38);
    EXPECT_EQ(scalar(db, "SELECT Nombre FROM Clientes WHERE IdCliente = 11").toString(),
              QString::fromUtf8("Sofía Núñez"));
    EXPECT_EQ(centavos(scalar(db, "SELECT MontoComprobante FROM Presupuestos WHERE NroInterno = 4")),
              5446255);
    esperarRetencionDelRegimen(db);
}

}  // namespace

namespace {

// A data source of its own, copied from the test DSN's definition with another database, so the
// installation's CREATE TABLEs meet no other test's tables.
class OwnDataSource {
public:
    // Needs ODBCINI to name a readable file with a section for baseDsn. Each early return leaves
    // m_ok false and the environment untouched, so the caller must ask ok() before using the new
    // source.
    OwnDataSource(const QString &baseDsn, const QString &database, const QString &folder) {
        const QString iniPath = qEnvironmentVariable("ODBCINI");
        QFile in(iniPath);
        if (!in.open(QIODevice::ReadOnly)) return;
        QString ini = QString::fromUtf8(in.readAll());
        const qsizetype start = ini.indexOf('[' + baseDsn + ']');
        if (start < 0) return;
        // The section runs up to the next line that opens with a bracket. For the last section
        // there is none, and mid with -1 takes the rest of the file.
        qsizetype end = ini.indexOf(QLatin1String("\n["), start);
        QString section = ini.mid(start, end < 0 ? -1 : end - start + 1);
        section.replace('[' + baseDsn + ']', '[' + database + ']');
        // Matches the key in any case and on its own line, and replaces a Database line that is
        // already in the section.
        section.replace(QRegularExpression("(?im)^Database\\s*=.*$"), "Database=" + database);
        QFile out(folder + "/odbc.ini");
        if (!out.open(QIODevice::WriteOnly)) return;
        // The original text is kept whole and the new section added to it, so the base source can
        // still be reached while the copy is in force.
        out.write((ini + "\n" + section + "\n").toUtf8());
        out.close();
        m_previous = iniPath;
        // Changes the whole process, so connections opened from here on look up their sources in
        // the copied file.
        qputenv("ODBCINI", out.fileName().toUtf8());
        m_ok = true;
    }
    // Puts the old path back only if it was replaced. Otherwise m_previous is empty and would wipe
    // out the variable.
    ~OwnDataSource() {
        if (m_ok) qputenv("ODBCINI", m_previous.toUtf8());
    }
    bool ok() const { return m_ok; }

private:
    QString m_previous;
    bool m_ok = false;
};

TEST(DemoInstallationMySql, FamilyDatabaseOnTheDataSourceAndItsLocalCopyInTheServerFolder) {
    const QString dsn = qEnvironmentVariable("TRAMVALE_TEST_DSN");
    if (dsn.isEmpty()) GTEST_SKIP() << "TRAMVALE_TEST_DSN not set";
    // Also the name of the data source, which ODBC keeps short.
    const QString database = "tramvale_demo_inst";
    {
        Connection admin;
        admin.open("DSN=" + dsn + ";");
        // Clears what a run that stopped halfway may have left, since the database has a fixed
        // name and is dropped only at the end of the test.
        admin.execute("DROP DATABASE IF EXISTS " + database);
        admin.execute("CREATE DATABASE " + database + " CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci");
    }
    testsupport::TempDir dir;
    {
        // Lives in an inner block, so ODBCINI is restored before the folder with the copied file
        // is removed and before the last connection to the base source is opened.
        OwnDataSource source(dsn, database, dir.path());
        ASSERT_TRUE(source.ok());
        demo::crearInstalacion(dir.path(), database);
        Connection db;
        db.open("DSN=" + database + ";");
        EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM Presupuestos").toInt(), 12);
        EXPECT_EQ(scalar(db,
                         "SELECT COUNT(*) FROM Facturas WHERE Tipo = 1 AND (YaSeImprimio IS NULL OR "
                         "YaSeImprimio <> 'S')")
                      .toInt(),
                  0)
            << "the past invoices are printed";
        // A second installation on the same database refuses to touch its tables, and says why
        // before it makes anything.
        testsupport::TempDir other;
        // The second installation goes to an empty folder, so the tables on the server are the
        // only reason to refuse it. The empty listing and the 12 rows afterwards show that neither
        // the folder nor the database was touched.
        try {
            demo::crearInstalacion(other.path(), database);
            ADD_FAILURE() << "no error";
        } catch (const platform::VbError &e) {
            EXPECT_TRUE(e.description().startsWith(
                "La base de datos del origen de datos tramvale_demo_inst ya tiene las tablas de la familia"))
                << e.description().toStdString();
        }
        EXPECT_EQ(QDir(other.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM Presupuestos").toInt(), 12);
    }
    const QString bases = dir.file("programa/Bases.ini");
    // Bases.ini names both the data source and the server folder: the family tables are on the
    // server, while the folder still holds a local file.
    EXPECT_EQ(platform::IniStore::read(bases, "SERVIDOR", "DSN", ""), database);
    EXPECT_EQ(platform::IniStore::read(bases, "SERVIDOR", "RUTA_DB", ""),
              QDir(dir.file("servidor")).absolutePath());
    // With the family on the server there is no SS.mdb here. CP.mdb has the tables but no rows,
    // hence the count of 0.
    EXPECT_FALSE(QFileInfo::exists(dir.file("servidor/SS.mdb")));
    Connection copia;
    copia.open(schema::jetConnectionText(dir.file("servidor/CP.mdb")));
    EXPECT_EQ(scalar(copia, "SELECT COUNT(*) FROM CobrosPagos").toInt(), 0);
    Connection admin;
    admin.open("DSN=" + dsn + ";");
    admin.execute("DROP DATABASE " + database);
}

}  // namespace

// A demo made for use dates its newest origin voucher today, the others as far before it as ever.
TEST(DemoFechas, ADemoMadeTodayHasItsNewestOriginVoucherDatedTodayAndKeepsTheDistances) {
    testsupport::TempDir dir;
    // Made before the shift, so it holds the dates as written and serves as the measure for the
    // other one.
    const auto hechaComoSiempre = testsupport::createFamilyDatabase(dir.file("antes.mdb"), true);
    if (!hechaComoSiempre) GTEST_SKIP() << "no SQLite driver";
    const QDate hoy(2027, 3, 2);
    // The shift is global and applies to loads made after it, so the order of these calls matters.
    demo::fecharRespectoDe(hoy);
    const auto hechaHoy = testsupport::createFamilyDatabase(dir.file("hoy.mdb"), true);
    // 27 November 2026 is the date of the newest origin voucher as written, so passing it brings
    // the shift back to 0. It is done before the checks because a failed ASSERT would leave the
    // test with the dates still moved for those that follow.
    demo::fecharRespectoDe(QDate(2026, 11, 27));
    ASSERT_EQ(demo::diasDesplazados(), 0) << "back to the dates as written";
    const auto fecha = [](Connection &c, const char *sql) { return scalar(c, sql).toDateTime().date(); };
    EXPECT_EQ(fecha(*hechaHoy, "SELECT MAX(Fecha) FROM Presupuestos"), hoy);
    const char *const consultas[] = {
        "SELECT Fecha FROM Presupuestos WHERE NroInterno = 1",
        "SELECT Vencimiento1 FROM Presupuestos WHERE NroInterno = 1",
        "SELECT MIN(Fecha) FROM Facturas",
        "SELECT MAX(FechaVencimiento) FROM CtaCte",
    };
    // 95 days here. A date of 16 November 2026 lands on 19 February 2027, still 11 days before the
    // newest voucher. Counting in days keeps the distances exact where months differ in length.
    const qint64 dias = QDate(2026, 11, 27).daysTo(hoy);
    for (const char *sql : consultas)
        EXPECT_EQ(fecha(*hechaComoSiempre, sql).addDays(dias), fecha(*hechaHoy, sql)) << sql;
}
