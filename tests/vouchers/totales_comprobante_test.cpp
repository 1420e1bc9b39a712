/*
 * Stores vouchers directly in the tables, runs vouchers::GrabarTotales on them and reads back what
 * it wrote. The function works out the gross income perception, the tax split and the final total
 * for the header, and then carries that total into the voucher's current account and cash rows.
 * Most tests check the amounts; others count the statements sent, or make an UPDATE fail to see
 * what is kept and what the result says. Header and lines must exist before the call, and so must
 * the account and cash rows, because the tests expect those to be adjusted.
 */
#include "taxes/ImpuestosFixture.h"

#include "platform/db/HeldWork.h"
#include "support/FalloInyectado.h"
#include "vouchers/TotalesComprobante.h"

#include <QRegularExpression>

namespace {

using consultastest::Base;
using impuestostest::cur;
using platform::Currency;

// The tax rolls of ImpuestosTest: customer 1 linked to the city (province 2) is perceived 0,75 %
// of the net (75 on 10000 there); customer 3 has no link and is never perceived.
class TotalesTest : public impuestostest::ImpuestosTest {
protected:
    // An amount as the tests write it ("10,01") in SQL form.
    static QString sql(const char *importe) { return QString::fromLatin1(importe).replace(',', '.'); }
    // Amounts and rates are written with a decimal comma and converted on insertion. The kind in
    // gne decides where a line goes: G to the taxed net, E to the exempt amount and N to the
    // non-taxed one.
    struct Linea {
        const char *importe;
        const char *alicuota;
        const char *gne;
    };
    // The stored perception starts at 0 and the surcharge is 0, so a test that needs other values
    // updates the row afterwards. Condition 2 goes with the account vouchers and 0 with the cash
    // ones. The discount goes into the SQL as it is, so it has to be written without a decimal
    // comma.
    void comprobante(int nro, int tipo, const char *letra, int cliente, std::initializer_list<Linea> lineas,
                     const char *descuento = "0", int condicion = 2) {
        ejecutar(QStringLiteral(
                     "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, IdCliente, "
                     "DescuentoPorc, RecargoPorc, condicion, PercepcionIIBB) VALUES (%1, 1, 1, %2, '%3', "
                     "%4, %5, 0, %6, 0)")
                     .arg(nro)
                     .arg(tipo)
                     .arg(QLatin1String(letra))
                     .arg(cliente)
                     .arg(QLatin1String(descuento))
                     .arg(condicion));
        // Quantity is always 1, so Importe is both the unit price and the whole line.
        for (const Linea &l : lineas)
            ejecutar(
                QStringLiteral("INSERT INTO Facturas_Articulos (NroInterno, IdProducto, Cantidad, Importe, "
                               "Alic_IVA, GNE) VALUES (%1, 7, 1, %2, %3, '%4')")
                    .arg(nro)
                    .arg(sql(l.importe), sql(l.alicuota), QLatin1String(l.gne)));
    }
    // The row is written for customer 1 whatever customer the voucher has; what ties it to the
    // voucher is IdFactura.
    void movimiento(int id, int factura, int cuota, const char *debe) {
        ejecutar(QStringLiteral(
                     "INSERT INTO CtaCte (IdCtaCte, IdCliente, Operacion, IdFactura, Cuota, Debe, Haber) "
                     "VALUES (%1, 1, 'DC', %2, %3, %4, 0)")
                     .arg(id)
                     .arg(factura)
                     .arg(cuota)
                     .arg(sql(debe)));
    }
    // IdCobroPago -1 marks the movement as the voucher's own and not that of a receipt. The
    // amounts are not converted, so they must come without a decimal comma.
    void caja(int id, int factura, const char *ingresos, const char *egresos) {
        ejecutar(QStringLiteral(
                     "INSERT INTO Caja (CodCaja, IdFactura, IdCobroPago, Tipo, Ingresos, Egresos) VALUES "
                     "(%1, %2, -1, 'A', %3, %4)")
                     .arg(id)
                     .arg(factura)
                     .arg(QLatin1String(ingresos), QLatin1String(egresos)));
    }
    // Compares as Currency, with four exact decimals, whatever numeric type the database hands
    // back.
    Currency columna(const QString &sql) { return platform::CCur(consultar(sql)); }
    Currency cabecera(int nro, const char *col) {
        return columna(
            QStringLiteral("SELECT %1 FROM Facturas WHERE NroInterno = %2").arg(QLatin1String(col)).arg(nro));
    }
    QString ruta() { return dir.file(QStringLiteral("SS.mdb")); }
};

TEST_P(TotalesTest, TheTaxSplitOfAStoredVoucherByLetter) {
    struct Caso {
        int nro;
        const char *letra;
        std::initializer_list<Linea> lineas;
        const char *descuento;
        const char *neto, *exento, *noGravado, *iva;
    };
    // Letter B carries the tax inside the price: 121 / 1,21 = 100 and 21 of tax. In voucher 2 the
    // 10 % discount falls on both lines, so 100 becomes 90 with 18,9 of tax and the exempt 50
    // becomes 45. Voucher 3 shows that the tax keeps four decimals: 20,02 × 0,21 = 4,2042. With
    // letter C the net of 100 is stored as non-taxed and the tax as 0. Voucher 6 has no lines,
    // which still succeeds with zeros.
    const Caso casos[] = {
        {1, "B", {{"121", "21", "G"}}, "0", "100", "0", "0", "21"},
        {2, "A", {{"100", "21", "G"}, {"50", "0", "E"}}, "10", "90", "45", "0", "18,9"},
        {3, "A", {{"10,01", "21", "G"}, {"10,01", "21", "G"}}, "0", "20,02", "0", "0", "4,2042"},
        {4, "C", {{"121", "21", "G"}}, "0", "0", "0", "100", "0"},
        {7, "C", {{"121", "21", "G"}, {"30", "0", "N"}}, "0", "0", "0", "100", "0"},
        {5, "A", {{"80", "10,5", "G"}, {"20", "0", "N"}, {"5", "0", "E"}}, "0", "80", "5", "20", "8,4"},
        {6, "X", {}, "0", "0", "0", "0", "0"},
    };
    for (const Caso &c : casos) {
        // Customer 3 is not perceived, so no perception mixes with the amounts of the table.
        comprobante(c.nro, 1, c.letra, 3, c.lineas, c.descuento);
        EXPECT_TRUE(vouchers::GrabarTotales(c.nro)) << c.nro;
        EXPECT_EQ(cabecera(c.nro, "ImpNeto"), cur(c.neto)) << c.nro;
        EXPECT_EQ(cabecera(c.nro, "ImpExento"), cur(c.exento)) << c.nro;
        EXPECT_EQ(cabecera(c.nro, "ImpNoGravado"), cur(c.noGravado)) << c.nro;
        EXPECT_EQ(cabecera(c.nro, "ImpIVA"), cur(c.iva)) << c.nro;
    }
    // Outside "C" the functions answer what was written.
    EXPECT_EQ(vouchers::GetTotalNoGravado(5), cur("20"));
    // For letter C the function still answers the net of 100, although the header holds 0 in
    // ImpNeto and the 100 in ImpNoGravado. The total stays at the full 121.
    EXPECT_EQ(vouchers::GetTotalGravado(4), cur("100"));
    EXPECT_EQ(cabecera(4, "MontoComprobante"), cur("121"));
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_P(TotalesTest, TheOtherTaxesOfTheHeaderAddUpRounded) {
    ejecutar(
        "INSERT INTO Facturas (NroInterno, ImpuestosInternos, PercepcionIIBB, ConceptosNoGrav, "
        "PercepcionIVA, "
        "OtrosImpuestos) VALUES (9, 1.005, NULL, 2, 3, 4)");
    // The missing perception counts as zero, and 1,005 + 2 + 3 + 4 = 10,005 goes up to 10,01;
    // rounding to even would give 10,00. A voucher that does not exist answers zero.
    EXPECT_EQ(vouchers::GetTotalTributos(9), cur("10,01"));
    EXPECT_EQ(vouchers::GetTotalTributos(99), Currency());
}

TEST_P(TotalesTest, APerceivedVoucherCarriesItsPerceptionIntoTotalAccountAndCash) {
    // This link is what makes customer 1 subject to the perception; the tests that expect one
    // insert it first.
    ejecutar("INSERT INTO ClientesProvIIBB (IdCliente, idProv, IdRetencion, Afecta) VALUES (1, 2, 0, 'S')");
    comprobante(20, 1, "A", 1, {{"1000", "21", "G"}});
    movimiento(1, 20, 1, "1210");
    comprobante(21, 1, "A", 1, {{"1000", "21", "G"}}, "0", 0);
    caja(1, 21, "1210", "0");
    comprobante(22, 3, "A", 1, {{"1000", "21", "G"}}, "0", 0);  // a cash credit note pays out
    caja(2, 22, "0", "1210");
    caja(3, 21, "50", "0");  // not the voucher's own movement: a receipt's
    // The helper writes -1 in IdCobroPago, so the row is turned into a receipt's movement
    // afterwards. It shares IdFactura 21 with the invoice and must keep its 50.
    ejecutar("UPDATE Caja SET IdCobroPago = 8 WHERE CodCaja = 3");

    for (int nro : {20, 21, 22}) EXPECT_TRUE(vouchers::GrabarTotales(nro)) << nro;

    // The perception is 0,75 % of the net: 1000 × 0,0075 = 7,5. With 210 of tax the total is 1000
    // + 210 + 7,5 = 1217,5, the same for the three vouchers.
    for (int nro : {20, 21, 22}) {
        EXPECT_EQ(cabecera(nro, "PercepcionIIBB"), cur("7,5")) << nro;
        EXPECT_EQ(cabecera(nro, "MontoComprobante"), cur("1217,5")) << nro;
        EXPECT_EQ(cabecera(nro, "ImpTributos"), cur("7,5")) << nro;
    }
    EXPECT_EQ(columna("SELECT Debe FROM CtaCte WHERE IdCtaCte = 1"), cur("1217,5"));
    EXPECT_EQ(columna("SELECT Ingresos FROM Caja WHERE CodCaja = 1"), cur("1217,5"));
    EXPECT_EQ(columna("SELECT Egresos FROM Caja WHERE CodCaja = 2"), cur("1217,5"));
    // The credit note's total goes to the outgoing column, and the incoming one has to stay at
    // zero.
    EXPECT_EQ(columna("SELECT Ingresos FROM Caja WHERE CodCaja = 2"), Currency());
    EXPECT_EQ(columna("SELECT Ingresos FROM Caja WHERE CodCaja = 3"), cur("50"));
}

TEST_P(TotalesTest, OnlyLettersAAndMArePerceived) {
    ejecutar("INSERT INTO ClientesProvIIBB (IdCliente, idProv, IdRetencion, Afecta) VALUES (1, 2, 0, 'S')");
    // The price includes the tax, so the net is 1000 as in voucher 31, and the customer is the
    // same. The letter alone explains the different outcome.
    comprobante(30, 1, "B", 1, {{"1210", "21", "G"}});
    ejecutar("UPDATE Facturas SET PercepcionIIBB = 3 WHERE NroInterno = 30");
    comprobante(31, 1, "M", 1, {{"1000", "21", "G"}});

    EXPECT_TRUE(vouchers::GrabarTotales(30));
    EXPECT_TRUE(vouchers::GrabarTotales(31));

    // A letter that is not perceived keeps the amount already stored and gets no province rows.
    EXPECT_EQ(cabecera(30, "PercepcionIIBB"), cur("3"));
    EXPECT_EQ(cabecera(31, "PercepcionIIBB"), cur("7,5"));
    EXPECT_EQ(consultar("SELECT COUNT(*) FROM PercepcionesProvincias WHERE IdComprobante = 30").toInt(), 0);
}

// The perception worked out replaces the one the header held, in the header and in the total and
// tax split worked out after it; a voucher of a type that is never perceived has its perception
// cleared.
TEST_P(TotalesTest, TheNewPerceptionReplacesTheStoredOneInTheTotal) {
    ejecutar("INSERT INTO ClientesProvIIBB (IdCliente, idProv, IdRetencion, Afecta) VALUES (1, 2, 0, 'S')");
    struct Caso {
        int nro;
        int tipo;
        const char *guardada;
        const char *percepcion, *total;
    };
    // Voucher 60 would come to 1210 + 99 = 1309 if the old perception entered the total. Voucher
    // 61 has letter A, so it is its type that rules the perception out, and there the stored 3 is
    // set to 0.
    const Caso casos[] = {
        {60, 1, "99", "7,5", "1217,5"}, {61, 0, "3", "0", "1210"},  // a purchase invoice
    };
    for (const Caso &caso : casos) {
        comprobante(caso.nro, caso.tipo, "A", 1, {{"1000", "21", "G"}});
        ejecutar(QStringLiteral("UPDATE Facturas SET PercepcionIIBB = %1 WHERE NroInterno = %2")
                     .arg(sql(caso.guardada))
                     .arg(caso.nro));

        EXPECT_TRUE(vouchers::GrabarTotales(caso.nro)) << caso.nro;

        EXPECT_EQ(cabecera(caso.nro, "PercepcionIIBB"), cur(caso.percepcion)) << caso.nro;
        EXPECT_EQ(cabecera(caso.nro, "ImpTributos"), cur(caso.percepcion)) << caso.nro;
        EXPECT_EQ(cabecera(caso.nro, "MontoComprobante"), cur(caso.total)) << caso.nro;
    }
}

// The totals of a saved voucher come from one read of its header and one of its lines.
TEST_P(TotalesTest, TheTotalsReadTheVoucherOnce) {
    ejecutar("INSERT INTO ClientesProvIIBB (IdCliente, idProv, IdRetencion, Afecta) VALUES (1, 2, 0, 'S')");
    // Two lines, so that reading them one by one would raise the count above one.
    comprobante(70, 1, "A", 1, {{"600", "21", "G"}, {"400", "21", "G"}});
    int cabeceras = 0;
    int lineas = 0;
    // Looks for the lines table first, so a statement that reads both tables counts as a read of
    // the lines. The space after the table name keeps longer names that begin with Facturas from
    // counting as the header.
    conexion->setStatementHook([&](const QString &sentencia) {
        if (!sentencia.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) return;
        if (sentencia.contains(QLatin1String("Facturas_Articulos"), Qt::CaseInsensitive))
            ++lineas;
        else if (sentencia.contains(QLatin1String("FROM Facturas "), Qt::CaseInsensitive))
            ++cabeceras;
    });

    EXPECT_TRUE(vouchers::GrabarTotales(70));
    // Taken off before the checks, because cabecera() itself reads the header and would be counted
    // too.
    conexion->setStatementHook({});

    EXPECT_EQ(cabeceras, 1);
    EXPECT_EQ(lineas, 1);
    EXPECT_EQ(cabecera(70, "MontoComprobante"), cur("1217,5"));
    EXPECT_EQ(cabecera(70, "ImpIVA"), cur("210"));
}

// The perception's total goes into the header with the totals: one statement on the header, and
// no unit for the one row it creates.
TEST_P(TotalesTest, TheHeaderIsWrittenOnceWithItsPerception) {
    ejecutar("INSERT INTO ClientesProvIIBB (IdCliente, idProv, IdRetencion, Afecta) VALUES (1, 2, 0, 'S')");
    comprobante(71, 1, "A", 1, {{"1000", "21", "G"}});
    QStringList sentencias;
    conexion->setStatementHook([&](const QString &sentencia) { sentencias << sentencia.trimmed(); });

    EXPECT_TRUE(vouchers::GrabarTotales(71));
    conexion->setStatementHook({});

    // The word boundary leaves Facturas_Articulos out, since an underscore counts as part of the
    // word.
    EXPECT_EQ(sentencias.filter(QRegularExpression(QStringLiteral("^UPDATE Facturas\\b"))).size(), 1)
        << sentencias.join('\n').toStdString();
    EXPECT_EQ(sentencias.filter(QRegularExpression(QStringLiteral("SAVEPOINT"))).size(), 0);
    // Header, lines, the customer's links with all they need, the roll, the row, the header, the
    // current account and the cash book.
    EXPECT_EQ(sentencias.size(), 8) << sentencias.join('\n').toStdString();
    EXPECT_EQ(cabecera(71, "PercepcionIIBB"), cur("7,5"));
    EXPECT_EQ(cabecera(71, "MontoComprobante"), cur("1217,5"));
    EXPECT_EQ(columna("SELECT IIBB FROM PercepcionesProvincias WHERE IdComprobante = 71"), cur("7,5"));
}

// When the header refuses the statement that carries both, the perception and the totals go as
// they would apart: the perception's rows stay with its own total, or go without it.
TEST_P(TotalesTest, AHeaderThatRefusesTheTotalsOrThePerceptionKeepsWhatWouldStandApart) {
    ejecutar("INSERT INTO ClientesProvIIBB (IdCliente, idProv, IdRetencion, Afecta) VALUES (1, 2, 0, 'S')");
    struct Caso {
        const char *columna;  // the header's column whose change is refused
        bool filasPrevias;    // rows of provinces 1 and 2 were recorded before
        const char *filas;    // the rows afterwards, province:IIBB
        const char *percepcion, *total;
        bool resultado;
        size_t mensajes;
    };
    // When the total is refused, the perception is still saved with its row, the old total of 5
    // stays, and the result is false with one message. When the perception is refused, the total
    // is saved without it as 1210, the earlier province rows come back as they were, and the call
    // counts as a success without a message.
    const Caso casos[] = {
        {"MontoComprobante", false, "2:7,5", "7,5", "5", false, 1},
        {"MontoComprobante", true, "2:7,5", "7,5", "5", false, 1},
        {"PercepcionIIBB", false, "", "0", "1210", true, 0},
        {"PercepcionIIBB", true, "1:2|2:1", "0", "1210", true, 0},
    };
    int nro = 80;
    for (const Caso &caso : casos) {
        ++nro;
        comprobante(nro, 1, "A", 1, {{"1000", "21", "G"}});
        // The 5 marks a total that was not rewritten. It has to be stored before the failure is
        // set up, which would otherwise refuse this very UPDATE.
        ejecutar(QStringLiteral("UPDATE Facturas SET MontoComprobante = 5 WHERE NroInterno = %1").arg(nro));
        // The values are province, voucher, type, account and IIBB, so the rows read back as 1:2
        // and 2:1 when they survive.
        if (caso.filasPrevias)
            for (const char *fila : {"1, %1, 1, 'x', 2", "2, %1, 1, 'y', 1"})
                ejecutar(
                    QStringLiteral("INSERT INTO PercepcionesProvincias (IdProvincia, IdComprobante, Tipo, "
                                   "CuentaContable, IIBB) VALUES (") +
                    QString::fromLatin1(fila).arg(nro) + QStringLiteral(")"));
        const QString columnaRechazada = QString::fromLatin1(caso.columna);
        // The failure strikes only when the named column would really change, so a statement that
        // leaves it alone gets through. Both conditions also compare NULL correctly, with <=> on
        // MySQL and IS NOT on SQLite.
        testsupport::hacerFallar(*conexion, ruta(), QStringLiteral("UPDATE"), QStringLiteral("Facturas"),
                                 QStringLiteral("fallo_inyectado"),
                                 GetParam() == Base::MySql
                                     ? QStringLiteral("NOT (NEW.%1 <=> OLD.%1)").arg(columnaRechazada)
                                     : QStringLiteral("NEW.%1 IS NOT OLD.%1").arg(columnaRechazada));
        // The messages are counted for one case at a time.
        dialogos.clear();

        EXPECT_EQ(vouchers::GrabarTotales(nro), caso.resultado) << nro;

        // Lifted before the next round, whose preparation updates the same header column.
        testsupport::dejarDeFallar(*conexion, ruta());
        platform::db::Recordset rs;
        rs.open(
            QStringLiteral("SELECT IdProvincia, IIBB FROM PercepcionesProvincias WHERE IdComprobante = %1 "
                           "ORDER BY IdProvincia")
                .arg(nro),
            *conexion);
        // Builds the same text as the table of cases, with a decimal comma and | between rows; no
        // rows give an empty text.
        QStringList filas;
        for (; !rs.EOF_(); rs.moveNext())
            filas << rs.field(0).value().toString() + QStringLiteral(":") +
                         platform::CStr(platform::CCur(rs.field(1).value()));
        EXPECT_EQ(filas.join('|'), QString::fromLatin1(caso.filas)) << nro;
        EXPECT_EQ(cabecera(nro, "PercepcionIIBB"), cur(caso.percepcion)) << nro;
        EXPECT_EQ(cabecera(nro, "MontoComprobante"), cur(caso.total)) << nro;
        EXPECT_EQ(dialogos.shown().size(), caso.mensajes) << nro;
    }
}

TEST_P(TotalesTest, InstalmentsShareTheFinalTotalWithTheRemainderOnTheLast) {
    comprobante(40, 1, "A", 3, {{"1000", "21", "G"}});
    movimiento(1, 40, 1, "403,3333");
    movimiento(2, 40, 2, "403,3333");
    movimiento(3, 40, 3, "403,3334");
    // Raises the total from 1210 to 1210,01 after the instalments were stored, so they no longer
    // add up to it.
    ejecutar("UPDATE Facturas SET OtrosImpuestos = 0.01 WHERE NroInterno = 40");

    EXPECT_TRUE(vouchers::GrabarTotales(40));

    EXPECT_EQ(cabecera(40, "MontoComprobante"), cur("1210,01"));
    // The new total is divided evenly: 1210,01 / 3 rounds to 403,3367. The last instalment takes
    // what is left, 1210,01 - 2 × 403,3367 = 403,3366, so the sum matches to the last decimal.
    EXPECT_EQ(columna("SELECT Debe FROM CtaCte WHERE IdCtaCte = 1"), cur("403,3367"));
    EXPECT_EQ(columna("SELECT Debe FROM CtaCte WHERE IdCtaCte = 2"), cur("403,3367"));
    EXPECT_EQ(columna("SELECT Debe FROM CtaCte WHERE IdCtaCte = 3"), cur("403,3366"));
    EXPECT_EQ(columna("SELECT SUM(Debe) FROM CtaCte"), cur("1210,01"));
}

TEST_P(TotalesTest, NumberZeroTouchesNoCurrentAccountRow) {
    // A movement with IdFactura 0 belongs to no voucher. Updating by that number would overwrite
    // its 55 with the total of a voucher that does not exist.
    movimiento(1, 0, 1, "55");
    vouchers::GrabarTotales(0);
    EXPECT_EQ(columna("SELECT Debe FROM CtaCte WHERE IdCtaCte = 1"), cur("55"));
}

TEST_P(TotalesTest, AFailingStatementIsShownAndPassedOverAndTheResultSaysSo) {
    comprobante(50, 1, "A", 3, {{"1000", "21", "G"}});
    movimiento(1, 50, 1, "1");
    // Given without a condition, so it applies to any UPDATE of CtaCte and not to the change of
    // one column.
    testsupport::hacerFallar(*conexion, ruta(), "UPDATE", "CtaCte");
    bool conTrabajo = false;
    // Remembers whether some dialog appeared while database work was still held; a message shown
    // then would keep that work open until the user answers.
    dialogos.onShown([&](const auto &) { conTrabajo = conTrabajo || platform::db::HeldWork::any(); });

    EXPECT_FALSE(vouchers::GrabarTotales(50));
    dialogos.onShown({});

    // The header keeps its new total although the account row could not follow and stays at 1. The
    // false result is how the caller learns that the two differ.
    EXPECT_EQ(cabecera(50, "MontoComprobante"), cur("1210"));
    EXPECT_EQ(columna("SELECT Debe FROM CtaCte WHERE IdCtaCte = 1"), cur("1"));
    // Told once the totals' unit has ended.
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_FALSE(conTrabajo);
}

// Runs the whole set on each of the two databases, which matters here because the failures are
// provoked with different SQL on each.
INSTANTIATE_TEST_SUITE_P(Bases, TotalesTest, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
