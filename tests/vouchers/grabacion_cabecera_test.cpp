/*
 * Saves vouchers through grabar and reads back what the writer stored: the header's columns, its
 * number and row id, its totals and the cash movement. A test takes a voucher from comprobante,
 * changes its fields, fills an ArgumentosGrabacion and looks up the row by the number grabar
 * returns. Some tests replace a step of Pasos to look at the preparation or to keep the totals
 * from being rewritten. Failures come from statement hooks, from a trigger or from rows that do
 * not exist, and those tests then check that no transaction is open and nothing half written is
 * left.
 */
#include "GrabacionFixture.h"

#include "data/DatosFixture.h"
#include "data/clsObjetoDB.h"
#include "platform/db/Connection.h"
#include "platform/db/ErrorCodes.h"

using namespace grabaciontest;

namespace {

class CabeceraGrabada : public GrabacionTest {
protected:
    // Reads one column of one voucher by its row number. The two names go into %1 and %2 in a
    // single pass and the number into %3.
    QVariant columnaDe(std::int32_t nro, const char *columna, const char *tabla = "Facturas") {
        return consultar(QStringLiteral("SELECT %1 FROM %2 WHERE NroInterno = %3")
                             .arg(QLatin1String(columna), QLatin1String(tabla))
                             .arg(nro));
    }
    // Places a voucher already numbered in a series, so that the next one of that series should
    // get numero + 1. Mind the order of the arguments: boca comes before empresa and sucursal.
    void serie(int nro, int tipo, const char *letra, int boca, int empresa, int sucursal, int numero,
               const char *tabla = "Facturas") {
        ejecutar(
            QStringLiteral("INSERT INTO %1 (NroInterno, Tipo, Letra, Boca, Empresa, Sucursal, Numero) VALUES "
                           "(%2, %3, '%4', %5, %6, %7, %8)")
                .arg(QLatin1String(tabla))
                .arg(nro)
                .arg(tipo)
                .arg(QLatin1String(letra))
                .arg(boca)
                .arg(empresa)
                .arg(sucursal)
                .arg(numero));
    }
    // Every statement matching `parte` fails from now on, as a database that refuses it.
    void rechazarInsercion(const char *tabla, const char *condicion) {
        // The condition reads the new row through NEW in both dialects, so callers pass one text
        // for both. Only the way to raise the error differs: SIGNAL on MySQL, RAISE(ABORT) on
        // SQLite, where the trigger is created directly in the database file.
        if (GetParam() == Base::MySql) {
            ejecutar(
                QStringLiteral("CREATE TRIGGER rechazo BEFORE INSERT ON %1 FOR EACH ROW IF %2 THEN SIGNAL "
                               "SQLSTATE '45000' SET MESSAGE_TEXT = 'rechazado'; END IF")
                    .arg(QLatin1String(tabla), QLatin1String(condicion)));
            return;
        }
        datostest::sqliteDirecto(
            dir.file(QStringLiteral("SS.mdb")),
            QStringLiteral("CREATE TRIGGER rechazo BEFORE INSERT ON %1 WHEN %2 BEGIN SELECT "
                           "RAISE(ABORT, 'rechazado'); END")
                .arg(QLatin1String(tabla), QLatin1String(condicion))
                .toUtf8()
                .constData());
    }
};

TEST_P(CabeceraGrabada, TheHeaderRowHoldsTheVoucherArgumentsAndTheSession) {
    // Sale condition 2 is the current account, as NombreCondVenta confirms below.
    auto c = comprobante({1000}, 2);
    c->Observaciones = QStringLiteral("entregar por la tarde");
    c->FechaIva = QDateTime(QDate(2024, 3, 9), QTime(0, 0));
    c->IdListaDePrecios = 0;
    c->IdFinanciacion = 2;
    c->TipoIVA = 1;
    c->ImpuestosInternos = Currency(10);
    c->DescuentoGeneral = QStringLiteral("10");
    c->Siguiente = QStringLiteral("F77");
    c->setAfectaStock(false);
    ArgumentosGrabacion a;
    // Anterior comes from the arguments, whereas Siguiente comes from the voucher itself; the two
    // expected values at the end of the list tell them apart.
    a.strAnterior = QStringLiteral("R12");
    a.idEstado = 4;
    a.NroCaja = 2;
    const std::int32_t nro = grabar(*c, a);
    const std::vector<std::pair<const char *, QVariant>> esperadas = {
        {"Empresa", 1},
        {"Sucursal", 1},
        {"Tipo", 1},
        {"Letra", "A"},
        {"Boca", 3},
        {"Numero", 1},
        {"Obs", "entregar por la tarde"},
        {"Moneda", 1},
        {"IdCliente", 5},
        {"IdVendedor", 3},
        {"IdFinanciacion", 2},
        {"condicion", 2},
        {"NombreCondVenta", "Cuenta Corriente"},
        {"IVA_Tipo", 1},
        {"AfectaStock", "N"},
        {"Anulada", "N"},
        {"YaSeImprimio", "N"},
        {"NroCaja", 2},
        {"UserMOD", 7},
        {"UserALTA", 7},
        {"IdEstado", 4},
        {"DescuentoTotal", "10"},
        {"REMITO", ""},
        {"RemitoFactura", 0},
        {"OCompra", ""},
        {"Anterior", "R12"},
        {"Siguiente", "F77"},
    };
    // Compared as text, so a database that returns a number under another type still matches.
    for (const auto &[columna, valor] : esperadas)
        EXPECT_EQ(columnaDe(nro, columna).toString(), valor.toString()) << columna;
    EXPECT_EQ(platform::CCur(columnaDe(nro, "VendedorComision")), Currency::parse(QStringLiteral("4,5")));
    EXPECT_EQ(platform::CCur(columnaDe(nro, "ImpuestosInternos")), Currency(10));
    EXPECT_EQ(platform::CCur(columnaDe(nro, "DescuentoPorc")), Currency(10));
    // 10 % of 1000. The 900 left pays 21 % VAT, which is 189.
    EXPECT_EQ(platform::CCur(columnaDe(nro, "DescuentoMonto")), Currency(100));
    // 900 net + 189 VAT + 10 internal taxes.
    EXPECT_EQ(platform::CCur(columnaDe(nro, "MontoComprobante")), Currency(1099));
    EXPECT_EQ(platform::CCur(columnaDe(nro, "InteresMonto")), Currency());
    EXPECT_EQ(platform::CCur(columnaDe(nro, "MonedaCotizacion")), Currency(1));
    EXPECT_EQ(columnaDe(nro, "Fecha").toDateTime().date(), QDate(2024, 3, 10));
    EXPECT_EQ(columnaDe(nro, "FechaIva").toDateTime().date(), QDate(2024, 3, 9));
    // The creation stamp keeps the time of day, while the voucher's own dates are compared by day.
    EXPECT_EQ(columnaDe(nro, "FechaALTA").toDateTime(), QDateTime(QDate(2024, 3, 10), QTime(15, 30, 5)));
}

TEST_P(CabeceraGrabada, AQuotationLeavesTheInvoiceOnlyColumnsEmpty) {
    auto c = comprobante({1000});
    c->Tipo = 13;
    // Set on purpose: the column must stay Null in a quotation even when the voucher carries an
    // amount.
    c->ImpuestosInternos = Currency(10);
    ArgumentosGrabacion a;
    // This argument sends the row to Presupuestos, so Facturas has to remain empty.
    a.blnPresupuesto = true;
    const std::int32_t nro = grabar(*c, a);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Facturas")), 0);
    for (const char *columna :
         {"ImpuestosInternos", "PercepcionIIBB", "MontoComprobante", "RemitoFactura", "OCompra"})
        EXPECT_TRUE(columnaDe(nro, columna, "Presupuestos").isNull()) << columna;
    EXPECT_EQ(columnaDe(nro, "Tipo", "Presupuestos").toInt(), 13);
    EXPECT_EQ(columnaDe(nro, "YaSeImprimio", "Presupuestos").toString(), "N");
}

TEST_P(CabeceraGrabada, NumbersFollowTheirSeries) {
    // Rows 51 to 55 each differ from this one in a single part of the key: Boca, letter, type,
    // company and branch. All have higher numbers, so the next number of type 1, A, 3 is 124 only
    // if every part counts.
    serie(50, 1, "A", 3, 1, 1, 123);
    serie(51, 1, "A", 4, 1, 1, 500);
    serie(52, 1, "B", 3, 1, 1, 900);
    serie(53, 3, "A", 3, 1, 1, 700);
    serie(54, 1, "A", 3, 2, 1, 800);
    serie(55, 1, "A", 3, 1, 2, 999);
    // Type 10 counts across letters and points of sale: 40 and 41 lead to 42 for a voucher with Z
    // and 9. Type 13 does not, so with X and 9 it starts at 1 in spite of the 90 under Y and 5.
    serie(56, 10, "X", 2, 1, 1, 40, "Presupuestos");
    serie(57, 10, "Y", 5, 1, 1, 41, "Presupuestos");
    serie(58, 13, "Y", 5, 1, 1, 90, "Presupuestos");
    struct Caso {
        int tipo;
        const char *letra;
        int boca;
        bool multiProposito, presupuesto;
        int numero;
    };
    // With MultiProposito the types share one series: types 2 and 11 follow the highest number
    // under A and 3, the 700 of type 3, and get 701. Without it type 2 has no numbers yet and gets
    // 1.
    const Caso casos[] = {
        {1, "A", 3, false, false, 124}, {1, "A", 5, false, false, 1},   {3, "A", 3, false, false, 701},
        {2, "A", 3, false, false, 1},   {1, "B", 3, false, false, 901}, {11, "A", 3, true, false, 701},
        {2, "A", 3, true, false, 701},  {10, "Z", 9, false, true, 42},  {13, "X", 9, false, true, 1},
    };
    for (const Caso &caso : casos) {
        auto c = comprobante({100});
        c->Tipo = caso.tipo;
        c->setLetra(QString::fromLatin1(caso.letra));
        c->Boca = std::int16_t(caso.boca);
        c->MultiProposito = caso.multiProposito;
        ArgumentosGrabacion a;
        a.blnPresupuesto = caso.presupuesto;
        const std::int32_t nro = grabar(*c, a);
        EXPECT_EQ(columnaDe(nro, "Numero", caso.presupuesto ? "Presupuestos" : "Facturas").toInt(),
                  caso.numero)
            << caso.tipo << caso.letra << caso.boca;
        // The voucher object is left with the last number used before, one below the number of its
        // row.
        EXPECT_EQ(c->Numero, caso.numero - 1);
        // Leaves only the seeded rows for the next case; the 701 given to type 3 would otherwise
        // turn the shared 701 into 702.
        ejecutar(QStringLiteral("DELETE FROM %1 WHERE NroInterno = %2")
                     .arg(caso.presupuesto ? QStringLiteral("Presupuestos") : QStringLiteral("Facturas"))
                     .arg(nro));
    }
}

TEST_P(CabeceraGrabada, AVoucherSplitInTwoGetsTwoNumbers) {
    serie(50, 1, "A", 3, 1, 1, 123);
    auto c = comprobante({100, 200});
    ArgumentosGrabacion a;
    // One line per voucher, so the two lines end up in two vouchers, each with its own number and
    // its own row id.
    a.ItemsporComprobante = 1;
    grabar(*c, a);
    ASSERT_EQ(generados.size(), 2u);
    EXPECT_EQ(columnaDe(generados[0], "Numero").toInt(), 124);
    EXPECT_EQ(columnaDe(generados[1], "Numero").toInt(), 125);
    EXPECT_NE(generados[0], generados[1]);
}

TEST_P(CabeceraGrabada, WithoutADataSourceTheFirstRowIdIsTwo) {
    if (GetParam() == Base::MySql) GTEST_SKIP() << "the server gives the row id";
    auto c = comprobante({100});
    ArgumentosGrabacion a;
    // An empty table gives 2, not 1. Once there are rows the id is the highest plus one, so 40 is
    // followed by 41.
    EXPECT_EQ(grabar(*c, a), 2);
    ejecutar("INSERT INTO Facturas (NroInterno) VALUES (40)");
    c = comprobante({100});
    EXPECT_EQ(grabar(*c, a), 41);
}

TEST_P(CabeceraGrabada, TheSharedCounterFollowsEachInvoiceCreditAndDebitNote) {
    serie(50, 1, "A", 3, 1, 1, 123);
    // The key joins the kind of voucher, the letter and the Boca in four digits. The third counter
    // has the same key in company 2 and must keep its 7 throughout, which shows that the company
    // is part of the match.
    ejecutar(
        {"INSERT INTO xNumeradores (LockedText, Numerador, Empresa, Sucursal) VALUES ('FAC-A-0003', 5, 1, 1)",
         "INSERT INTO xNumeradores (LockedText, Numerador, Empresa, Sucursal) VALUES ('NC-A-0003', 6, 1, 1)",
         "INSERT INTO xNumeradores (LockedText, Numerador, Empresa, Sucursal) VALUES ('FAC-A-0003', 7, 2, "
         "1)"});
    struct Caso {
        int tipo;
        bool multiProposito;
        const char *contadores;  // FAC (1,1), NC (1,1), FAC (2,1) after the save
    };
    // The cases build on each other. Without MultiProposito no counter moves; then an invoice
    // numbered 124 sets FAC, a credit note numbered 125 sets NC, and a voucher of type 11 leaves
    // both alone.
    const Caso casos[] = {
        {1, false, "5 6 7"},
        {1, true, "124 6 7"},
        {3, true, "124 125 7"},
        {11, true, "124 125 7"},
    };
    for (const Caso &caso : casos) {
        auto c = comprobante({100});
        c->Tipo = caso.tipo;
        c->MultiProposito = caso.multiProposito;
        ArgumentosGrabacion a;
        const std::int32_t nro = grabar(*c, a);
        // Frees number 124, which the next case has to get again.
        if (!caso.multiProposito)
            ejecutar(QStringLiteral("DELETE FROM Facturas WHERE NroInterno = %1").arg(nro));
        EXPECT_EQ(columna(QStringLiteral("SELECT Numerador FROM xNumeradores ORDER BY Empresa, LockedText"))
                      .join(QStringLiteral(" ")),
                  caso.contadores)
            << caso.tipo;
    }
}

// Another copy took the next number between the look-up and the insert: the writer takes the
// one after it, within its bound of attempts.
TEST_P(CabeceraGrabada, ADuplicateKeyAtTheInsertTakesTheNextNumber) {
    // This index is what turns a number already taken into a duplicate key error.
    ejecutar("CREATE UNIQUE INDEX ux_serie ON Facturas (Empresa, Sucursal, Tipo, Letra, Boca, Numero)");
    serie(50, 1, "A", 3, 1, 1, 123);
    // With one intruder allowed, the writer reads 123 and goes for 124, the intruder inserts 124
    // first, the writer's insert clashes, and the second look-up leads to 125.
    int intrusos = 0;
    int limite = 1;
    bool dentro = false;
    bool numeroLeido = false;
    // The intruder's row comes with the first statement after the writer read the number.
    conexion->setStatementHook([&](const QString &sql) {
        // The intruder's own insert passes through this hook too; without the flag it would be
        // taken for a statement of the writer.
        if (dentro) return;
        // Two spellings of the number look-up are recognised, so the hook works with either form
        // of the query.
        if (sql.contains(QStringLiteral("MAX(Numero)")) || sql.contains(QStringLiteral("MaxNum"))) {
            numeroLeido = true;
            return;
        }
        if (!numeroLeido || intrusos >= limite) return;
        // Cleared so that each look-up brings at most one intruder.
        numeroLeido = false;
        dentro = true;
        ++intrusos;
        // Below the writer's row ids, which are the highest plus one.
        serie(1000 - intrusos, 1, "A", 3, 1, 1, 123 + intrusos);
        dentro = false;
    });
    auto c = comprobante({100});
    ArgumentosGrabacion a;
    const std::int32_t nro = grabar(*c, a);
    EXPECT_EQ(columnaDe(nro, "Numero").toInt(), 125);
    // The list for the user holds the number finally stored, with no trace of the 124 that was
    // refused.
    EXPECT_EQ(a.VariableMostrarGenerados, "\r\nA-0003 - 00000125\r\n");

    // A clash at every attempt ends the save with the error after the bound, with nothing written.
    ejecutar(QStringLiteral("DELETE FROM Facturas WHERE NroInterno > 100"));
    const long antes = contar(QStringLiteral("SELECT COUNT(*) FROM Facturas"));
    limite = 1000;
    intrusos = 0;
    // Still true from the second look-up above, when no more intruders were allowed. Left so, the
    // first intruder would arrive before the new save had read its number.
    numeroLeido = false;
    c = comprobante({100});
    ArgumentosGrabacion otra;
    // Caught by hand rather than with EXPECT_THROW because the error's number and text have to
    // show a duplicate key.
    try {
        grabar(*c, otra);
        ADD_FAILURE() << "the save went through";
    } catch (const platform::VbError &e) {
        EXPECT_TRUE(platform::db::ErrorCode::isDuplicateKey(e.number(), e.description()))
            << e.description().toStdString();
    }
    // The hook holds references to local variables of this test, so it must be gone before they
    // are, and before the queries below.
    conexion->setStatementHook({});
    // One intruder per attempt, so their count is the number of attempts the writer made.
    EXPECT_EQ(intrusos, clsObjetoDB::IntentosPorClaveDuplicada);
    EXPECT_FALSE(conexion->inTransaction());
    // The intruders wrote on the writer's own connection, inside its transaction, so the rollback
    // takes their rows away as well.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Facturas")), antes);
}

TEST_P(CabeceraGrabada, AFailingNumberLookUpIsAnErrorNeverTheNumberTwo) {
    conexion->setStatementHook([](const QString &sql) {
        if (sql.contains(QStringLiteral("MAX(Numero)")) || sql.contains(QStringLiteral("MaxNum")))
            throw platform::VbError(-2147467259, QStringLiteral("sin servidor"));
    });
    // Condition 0 is a cash sale, which would also write to Caja; the empty Caja below shows that
    // the failure came before that or was undone.
    auto c = comprobante({100}, 0);
    ArgumentosGrabacion a;
    EXPECT_THROW(grabar(*c, a), platform::VbError);
    conexion->setStatementHook({});
    EXPECT_FALSE(conexion->inTransaction());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Facturas")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caja")), 0);
    // The look-up on its own answers 1 as it always has.
    conexion->setStatementHook([](const QString &sql) {
        if (sql.contains(QStringLiteral("MAX(Numero)")) || sql.contains(QStringLiteral("MaxNum")))
            throw platform::VbError(-2147467259, QStringLiteral("sin servidor"));
    });
    // Called directly, the look-up turns the error into a 1, whereas an empty table gives 0. A
    // writer that took that 1 as the last number would store a voucher numbered 2.
    EXPECT_EQ(c->ObtenerUltimoNumeroReal(1, 3, QStringLiteral("A"), -1, -1), 1);
    conexion->setStatementHook({});
    EXPECT_EQ(c->ObtenerUltimoNumeroReal(1, 3, QStringLiteral("A"), -1, -1), 0);
}

TEST_P(CabeceraGrabada, AVoucherForAnotherCompanyTakesThatCompanysCustomerSellerAndSeries) {
    // Referencia leads from the branch to the company whose data applies: 4 goes to company 7 and
    // 6 to company 1. The ids differ between companies, so the customer is matched by Numero: 5
    // and 50 are both 1042.
    ejecutar(
        {"INSERT INTO Empresas (CodEmpresa, Referencia) VALUES (4, 7)",
         "INSERT INTO Empresas (CodEmpresa, Referencia) VALUES (6, 1)",
         "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre) VALUES (50, 7, '1042', 'C', 'LOPEZ "
         "SUR')",
         "INSERT INTO Vendedores (IdVendedor, Empresa, Numero) VALUES (30, 7, 12)"});
    // Company 7 and branch 4 have reached 60, so the voucher gets 61. The 300 of company 1 must
    // not count.
    serie(60, 1, "A", 3, 7, 4, 60);
    serie(61, 1, "A", 3, 1, 1, 300);
    auto c = comprobante({100}, 0);
    ArgumentosGrabacion a;
    a.idSuc = 4;
    const std::int32_t nro = grabar(*c, a);
    EXPECT_EQ(columnaDe(nro, "Empresa").toInt(), 7);
    EXPECT_EQ(columnaDe(nro, "Sucursal").toInt(), 4);
    EXPECT_EQ(columnaDe(nro, "IdCliente").toInt(), 50);
    EXPECT_EQ(columnaDe(nro, "IdVendedor").toInt(), 30);
    // The writer returns the seller it found through the arguments, so the second save below
    // starts from fresh ones.
    EXPECT_EQ(a.IDVend, 30);
    EXPECT_EQ(columnaDe(nro, "Numero").toInt(), 61);
    EXPECT_EQ(consultar(QStringLiteral("SELECT Concepto FROM Caja")).toString(),
              "F/V A 0003-00000061 - Cliente : LOPEZ SUR (1042)");

    // A reference to the current company keeps the voucher, its customer and its seller there.
    c = comprobante({100});
    ArgumentosGrabacion propia;
    propia.idSuc = 6;
    const std::int32_t nroPropio = grabar(*c, propia);
    EXPECT_EQ(columnaDe(nroPropio, "Empresa").toInt(), 1);
    EXPECT_EQ(columnaDe(nroPropio, "Sucursal").toInt(), 6);
    EXPECT_EQ(columnaDe(nroPropio, "IdCliente").toInt(), 5);
    EXPECT_EQ(columnaDe(nroPropio, "IdVendedor").toInt(), 3);
}

TEST_P(CabeceraGrabada, ACustomerOrSellerMissingInTheOtherCompanyFailsTheSave) {
    ejecutar(
        {"INSERT INTO Empresas (CodEmpresa, Referencia) VALUES (4, 7)",
         "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre) VALUES (50, 7, '1042', 'C', 'LOPEZ "
         "SUR')"});
    struct Caso {
        const char *que;
        int cliente, vendedor;
    };
    // Customer 6 has number 2000, which company 7 lacks, so the customer fails first. Customer 5
    // is found there as 1042, and then seller 3 is the one without a counterpart.
    for (const Caso &caso : {Caso{"El cliente", 6, 0}, Caso{"El vendedor", 5, 3}}) {
        ejecutar("INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo) VALUES (6, 1, '2000', 'C')");
        auto c = comprobante({100}, 0);
        c->IdCliente = caso.cliente;
        c->IdVendedor = caso.vendedor;
        ArgumentosGrabacion a;
        a.idSuc = 4;
        try {
            grabar(*c, a);
            ADD_FAILURE() << caso.que;
        } catch (const platform::VbError &e) {
            EXPECT_EQ(e.description(), QString::fromLatin1(caso.que) + " no existe en la empresa 7.");
        }
        // The sale is for cash, so both the voucher and its movement would have been written;
        // neither may remain.
        EXPECT_FALSE(conexion->inTransaction());
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Facturas")), 0);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caja")), 0);
        ejecutar(QStringLiteral("DELETE FROM Clientes WHERE IdCliente = 6"));
    }
}

TEST_P(CabeceraGrabada, ThePriceListOfTheSameNumberInTheCurrentCompany) {
    ejecutar(
        {"INSERT INTO Listas_Precios (IdLista, Empresa, Numero, IvaIncluido) VALUES (12, 2, '3', 'S')",
         "INSERT INTO Listas_Precios (IdLista, Empresa, Numero, IvaIncluido) VALUES (40, 1, '3', 'N')",
         "INSERT INTO Listas_Precios (IdLista, Empresa, Numero, IvaIncluido) VALUES (41, 2, '9', NULL)"});
    struct Caso {
        int lista, guardada;
        bool ivaIncluido;
    };
    // List 12 has number 3 in company 2, so it becomes 40, the list numbered 3 in company 1, which
    // excludes VAT. Number 9 has no match there, so 41 stays, and its Null counts as VAT included.
    // An unknown list, 99, is stored as given, also with VAT included.
    for (const Caso &caso : {Caso{12, 40, false}, Caso{41, 41, true}, Caso{99, 99, true}}) {
        auto c = comprobante({100});
        c->IdListaDePrecios = caso.lista;
        bool ivaIncluido = false;
        // Takes the place of the step that writes the lines: it only notes the flag and lets the
        // save go on to the header.
        c->Pasos.Lineas = [&](ContextoGrabacion &ctx) {
            ivaIncluido = ctx.preparacion.IvaIncluido;
            return SalidaPaso::Seguir;
        };
        ArgumentosGrabacion a;
        const std::int32_t nro = grabar(*c, a);
        EXPECT_EQ(columnaDe(nro, "IdLista").toInt(), caso.guardada) << caso.lista;
        EXPECT_EQ(ivaIncluido, caso.ivaIncluido) << caso.lista;
    }
}

TEST_P(CabeceraGrabada, ThePrePassWorksOutDiscountVatSurchargeAndTotal) {
    struct Caso {
        const char *letra;
        int categoria;
        std::vector<int> lineas;  // amounts at 21 %
        // Percentages joined by "+" apply one after the other, each to what the last one left. A
        // discount of "10+5" on 1000 takes 100 and then 5 % of 900, which is 45: 145 in all, or
        // 14,5 %. A surcharge of "10+5" adds 100 and then 5 % of 1100, which is 55: 155 in all.
        const char *descuento, *recargo, *percepcion;
        const char *descuentoPorc, *descuentoMonto, *iva, *rni, *recargoMonto, *total;
    };
    // With letter A the VAT is added: 1000 less 145 is 855, plus 179,55 gives 1034,55. In category
    // 5 it is 315, or 31,5 %, instead of 210. With B and E nothing is added for VAT, so 1000 with
    // a perception of 30 totals 1030.
    const Caso casos[] = {
        {"A", 1, {1000}, "10", "", "0", "10", "100", "189", "0", "0", "1089"},
        {"B", 5, {100, 100}, "", "", "0", "0", "0", "0", "21", "0", "200"},
        {"E", 1, {1000}, "", "", "0", "0", "0", "0", "0", "0", "1000"},
        {"A", 5, {1000}, "", "", "0", "0", "0", "315", "315", "0", "1315"},
        {"A", 1, {1000}, "", "10+5", "0", "0", "0", "210", "0", "155", "1365"},
        {"A", 1, {1000}, "10+5", "", "0", "14,5", "145", "179,55", "0", "0", "1034,55"},
        {"B", 1, {1000}, "", "", "30", "0", "0", "0", "0", "0", "1030"},
    };
    for (const Caso &caso : casos) {
        // Starts without lines, because each amount of the case becomes a line of its own.
        auto c = comprobante({});
        for (int importe : caso.lineas) {
            const auto i = c->AddItem(1, 0);
            c->items(i)->PRECIO = Currency(importe);
            c->items(i)->IVAVentas = Currency(21);
        }
        c->setLetra(QString::fromLatin1(caso.letra));
        c->TipoIVA = caso.categoria;
        c->DescuentoGeneral = QString::fromLatin1(caso.descuento);
        c->RecargoGeneral = QString::fromLatin1(caso.recargo);
        c->PercepcionIIBB = Currency::parse(QString::fromLatin1(caso.percepcion));
        PreparacionSalida prep;
        c->Pasos.Totales = {};  // the header as the pre-pass leaves it, before the totals rewrite it
        c->Pasos.Lineas = [&](ContextoGrabacion &ctx) {
            // A copy, since the context belongs to the save and the amounts are compared after it
            // ends.
            prep = ctx.preparacion;
            return SalidaPaso::Seguir;
        };
        ArgumentosGrabacion a;
        const std::int32_t nro = grabar(*c, a);
        const QString nombre = QString::fromLatin1(caso.letra) + QString::number(caso.categoria);
        EXPECT_EQ(c->DescuentoPorc, Currency::parse(QString::fromLatin1(caso.descuentoPorc)))
            << nombre.toStdString();
        EXPECT_EQ(c->DescuentoMonto, Currency::parse(QString::fromLatin1(caso.descuentoMonto)))
            << nombre.toStdString();
        EXPECT_EQ(prep.MontoIVA, Currency::parse(QString::fromLatin1(caso.iva))) << nombre.toStdString();
        EXPECT_EQ(prep.MontoRNI, Currency::parse(QString::fromLatin1(caso.rni))) << nombre.toStdString();
        EXPECT_EQ(prep.RecargoMonto, Currency::parse(QString::fromLatin1(caso.recargoMonto)))
            << nombre.toStdString();
        EXPECT_EQ(platform::CCur(columnaDe(nro, "MontoComprobante")),
                  Currency::parse(QString::fromLatin1(caso.total)))
            << nombre.toStdString();
    }
}

TEST_P(CabeceraGrabada, ACashVoucherPostsItsMovementOnTheRightSide) {
    // The rate expected in CotizacionMoneda for currency 2. The amounts are not converted: the
    // movement in that currency still shows 1210.
    ejecutar(
        "INSERT INTO CotizacionMoneda (CodMoneda, Fecha, Cotizacion) VALUES (2, '2024-03-01 00:00:00', 350)");
    struct Caso {
        int tipo, condicion, moneda;
        const char *ingresos, *egresos;  // nullptr: no movement
        const char *concepto;
    };
    // 1000 plus 21 % VAT is 1210. An invoice puts it under Ingresos and a credit note under
    // Egresos. Only condition 0 moves cash, and a voucher of type 11 has no movement even then.
    const Caso casos[] = {
        {1, 0, 1, "1210", "0", "F/V A 0003-00000001 - Cliente : LOPEZ HNOS (1042)"},
        {3, 0, 1, "0", "1210", "N/C A 0003-00000001 - Cliente : LOPEZ HNOS (1042)"},
        {1, 0, 2, "1210", "0", nullptr},
        {1, 2, 1, nullptr, nullptr, nullptr},
        {1, 1, 1, nullptr, nullptr, nullptr},
        {11, 0, 1, nullptr, nullptr, nullptr},
    };
    for (const Caso &caso : casos) {
        // Each case needs empty tables: the concept expects number 00000001, and the checks count
        // the movements of the whole table.
        ejecutar(QStringLiteral("DELETE FROM Facturas"));
        ejecutar(QStringLiteral("DELETE FROM Caja"));
        auto c = comprobante({1000}, caso.condicion);
        c->Tipo = caso.tipo;
        c->Moneda = caso.moneda;
        c->Pasos.Totales = {};  // the movement as the cash step writes it
        ArgumentosGrabacion a;
        const std::int32_t nro = grabar(*c, a);
        if (!caso.ingresos) {
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caja")), 0)
                << caso.tipo << "/" << caso.condicion;
            continue;
        }
        ASSERT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caja")), 1) << caso.tipo;
        // The common end of the queries below; IdFactura ties the movement to the voucher just
        // saved.
        const QString fila = QStringLiteral(" FROM Caja WHERE IdFactura = ") + QString::number(nro);
        EXPECT_EQ(importe(QStringLiteral("SELECT Ingresos") + fila),
                  Currency::parse(QString::fromLatin1(caso.ingresos)));
        EXPECT_EQ(importe(QStringLiteral("SELECT Egresos") + fila),
                  Currency::parse(QString::fromLatin1(caso.egresos)));
        EXPECT_EQ(consultar(QStringLiteral("SELECT IdCuenta") + fila).toInt(), 1);
        EXPECT_EQ(consultar(QStringLiteral("SELECT Tipo") + fila).toString(), "A");
        EXPECT_EQ(consultar(QStringLiteral("SELECT IdCobroPago") + fila).toInt(), -1);
        EXPECT_EQ(consultar(QStringLiteral("SELECT IdMedioPago") + fila).toInt(), 0);
        EXPECT_EQ(consultar(QStringLiteral("SELECT Moneda") + fila).toInt(), caso.moneda);
        EXPECT_EQ(importe(QStringLiteral("SELECT CotizacionMoneda") + fila),
                  Currency(caso.moneda == 2 ? 350 : 1));
        if (caso.concepto) {
            EXPECT_EQ(consultar(QStringLiteral("SELECT Concepto") + fila).toString(), caso.concepto);
        }
    }
}

TEST_P(CabeceraGrabada, AFailingCashMovementRollsItsVoucherBackAndEndsTheSave) {
    // 242 is 200 plus 21 % VAT, so the trigger refuses the second of the three vouchers: the first
    // is already stored and the third must never be tried.
    rechazarInsercion("Caja", "NEW.Ingresos = 242");
    auto c = comprobante({100, 200, 300}, 0);
    ArgumentosGrabacion a;
    a.ItemsporComprobante = 1;
    // Asks for the list of generated vouchers, yet the error must be the only dialog shown.
    a.MostrarGenerados = true;
    // This failure is told to the user and returned as -1, not thrown. The first voucher and its
    // movement stay, since each voucher is kept or undone on its own.
    EXPECT_EQ(grabar(*c, a), -1);
    EXPECT_FALSE(conexion->inTransaction());
    EXPECT_EQ(generados.size(), 1u);
    EXPECT_EQ(columna(QStringLiteral("SELECT NroInterno FROM Facturas")),
              QStringList{QString::number(generados[0])});
    EXPECT_EQ(columna(QStringLiteral("SELECT Ingresos FROM Caja")).size(), 1);
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].text, "Error al grabar el Movimiento en Caja.");
    EXPECT_EQ(dialogos.shown()[0].style, 48);
}

// Runs the tests on each database; the row id test skips itself on MySQL, where the server assigns
// the ids.
INSTANTIATE_TEST_SUITE_P(Bases, CabeceraGrabada, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
