/*
 * Saves vouchers through grabar() on a Jet and a MySql database, then reads the tables back to
 * check the frame around the saving steps: the cut into output vouchers, the transaction of each
 * one, the numbering and the closing message. A test builds a voucher with comprobante(), swaps
 * callbacks in Pasos where it needs to watch or disturb the run, and passes the options in
 * ArgumentosGrabacion. A step receives the number, range and position of the current output
 * voucher and steers the run by returning Seguir, Deshacer or Detener. The list generados outlives
 * a single save, so tests that loop over cases and compare it empty it together with Facturas.
 */
#include "GrabacionFixture.h"

#include <QRegularExpression>
#include <limits>

#include "platform/db/Connection.h"
#include "platform/runtime/ErrorState.h"

using namespace grabaciontest;

namespace {

// The test parameter, read with GetParam(), is the database the fixture runs against.
class MarcoGrabacion : public GrabacionTest {};

// Both ends are inclusive line indexes, so {2, 3} covers two lines. The defaulted comparison is
// what lets EXPECT_EQ compare whole vectors of ranges.
struct Rango {
    int primero, ultimo;
    bool operator==(const Rango &) const = default;
};

// The cut into output vouchers: each gets the line indexes of its range, in its own header row.
TEST_P(MarcoGrabacion, TheLinesAreCutIntoOutputVouchersOfAtMostTheLimit) {
    struct Caso {
        int lineas, limite;
        std::vector<Rango> rangos;
    };
    // The count comes from the last index, not from the number of lines: five lines with limit 2
    // give 4 / 2 + 1 = 3 vouchers, the last holding index 4 alone. A limit of -1 means no cut,
    // while 0 means nothing is written.
    const Caso casos[] = {
        {7, -1, {{0, 6}}},
        {5, 2, {{0, 1}, {2, 3}, {4, 4}}},
        {4, 2, {{0, 1}, {2, 3}}},  // 3 / 2 + 1 with the fraction dropped: two, not three
        {0, 2, {{0, 0}}},          // only the empty slot: one output voucher
        {3, 0, {}},                // no output voucher at all
        {3, 70000, {{0, 2}}},      // a limit past 16 bits
        {3, std::numeric_limits<std::int32_t>::max(), {{0, 2}}},
    };
    for (const Caso &caso : casos) {
        // Rows and numbers left by the previous case would spoil the counts below, which cover the
        // whole table.
        ejecutar(QStringLiteral("DELETE FROM Facturas"));
        generados.clear();
        auto c = comprobante({});
        for (int i = 0; i < caso.lineas; ++i) c->AddItem(1, 0);
        std::vector<Rango> rangos;
        std::vector<std::int32_t> escritos;
        // The step runs once for each output voucher, so what it records is the cut as the frame
        // really made it, in order.
        c->Pasos.Lineas = [&](ContextoGrabacion &ctx) {
            rangos.push_back({ctx.primerIndice, ctx.ultimoIndice});
            escritos.push_back(ctx.NroInterno);
            return SalidaPaso::Seguir;
        };
        ArgumentosGrabacion a;
        a.ItemsporComprobante = caso.limite;
        const std::int32_t resultado = grabar(*c, a);
        EXPECT_EQ(rangos, caso.rangos) << caso.lineas << "/" << caso.limite;
        EXPECT_EQ(generados, escritos);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Facturas")), long(caso.rangos.size()));
        // The caller gets the number of the last output voucher, or zero when the cut produced
        // none.
        EXPECT_EQ(resultado, escritos.empty() ? 0 : escritos.back());
        // The text opens with one line break and adds another after each voucher: three vouchers
        // give four, and no voucher still leaves one.
        EXPECT_EQ(a.VariableMostrarGenerados.count(QStringLiteral("\r\n")), 1 + long(caso.rangos.size()));
        EXPECT_FALSE(conexion->inTransaction());
    }
}

TEST_P(MarcoGrabacion, TheListTextNamesEveryOutputVoucherByItsNumber) {
    // The stored number 123 is the starting point of the series, so the two vouchers take 124 and
    // 125. The voucher is given a lowercase letter, yet it must continue the series stored under
    // 'A' and be listed with the capital.
    ejecutar(
        "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero) VALUES (50, 1, 1, "
        "1, "
        "'A', 3, 123)");
    auto c = comprobante({100, 200});
    c->setLetra(QStringLiteral("a"));
    ArgumentosGrabacion a;
    a.ItemsporComprobante = 1;
    grabar(*c, a);
    EXPECT_EQ(a.VariableMostrarGenerados, "\r\nA-0003 - 00000124\r\nA-0003 - 00000125\r\n");
    EXPECT_EQ(c->Numero, 124);  // one less than the last number stored
}

// Deshacer at the second of three vouchers ends the whole run with -1. The first is already
// committed and stays, the second is undone, and the third is never stored.
TEST_P(MarcoGrabacion, AStepThatAsksForTheRollbackExitUndoesOnlyItsOutputVoucher) {
    auto c = comprobante({100, 200, 300});
    c->Pasos.CuentaCorriente = [&](ContextoGrabacion &ctx) {
        // The row is inserted before the exit is chosen, so the rollback has to remove a step's
        // own writing as well as the header row.
        ctx.db2.execute(
            QStringLiteral("INSERT INTO CtaCte (IdCtaCte, IdFactura) VALUES (%1, %1)").arg(ctx.NroInterno));
        return ctx.salida == 2 ? SalidaPaso::Deshacer : SalidaPaso::Seguir;
    };
    ArgumentosGrabacion a;
    a.ItemsporComprobante = 1;
    a.MostrarGenerados = true;
    // A text set beforehand shows that an undone run leaves the caller's variable alone, although
    // one voucher was stored. The message is also held back, even with MostrarGenerados on.
    a.VariableMostrarGenerados = QStringLiteral("antes");
    EXPECT_EQ(grabar(*c, a), -1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Facturas")), 1);
    EXPECT_EQ(columna(QStringLiteral("SELECT IdFactura FROM CtaCte")),
              QStringList{QString::number(generados.at(0))});
    EXPECT_EQ(generados.size(), 1u);
    EXPECT_EQ(a.VariableMostrarGenerados, "antes");
    EXPECT_TRUE(dialogos.shown().empty());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DomiciliosEntrega")), 0);
    EXPECT_FALSE(conexion->inTransaction());
}

TEST_P(MarcoGrabacion, AnErrorInAStepRollsTheOutputVoucherBackBeforeItReachesTheCaller) {
    auto c = comprobante({100});
    // The return type is spelled out because the body only throws: it would otherwise be deduced
    // as void and not fit a step that returns SalidaPaso.
    c->Pasos.Lineas = [&](ContextoGrabacion &ctx) -> SalidaPaso {
        ctx.db2.execute(
            QStringLiteral("INSERT INTO CtaCte (IdCtaCte, IdFactura) VALUES (1, %1)").arg(ctx.NroInterno));
        throw platform::VbError(3021, QStringLiteral("sin registro"));
    };
    ArgumentosGrabacion a;
    EXPECT_THROW(grabar(*c, a), platform::VbError);
    // Checked before any other query: the exception must arrive with the transaction already
    // closed, so the caller has nothing to undo.
    EXPECT_FALSE(conexion->inTransaction());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Facturas")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CtaCte")), 0);
    // The connection is usable for the next voucher.
    c->Pasos.Lineas = nullptr;
    // The same object is saved again, so the number from the failed attempt is cleared first. The
    // emptied step above is simply passed over.
    c->NroInterno = 0;
    EXPECT_GT(grabar(*c, a), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Facturas")), 1);
}

// Unlike Deshacer, Detener returns the number of the cancelled voucher and not -1. A positive
// result therefore does not prove that a row exists; m_blnCancelarSinStock is what tells the
// caller.
TEST_P(MarcoGrabacion, TheNoStockCancelStopsWithNothingWrittenAndTellsTheRun) {
    auto c = comprobante({100, 200});
    std::int32_t nroInterno = 0;
    c->Pasos.Lineas = [&](ContextoGrabacion &ctx) {
        // Each call overwrites the last, so this ends as the number of the second voucher, which
        // no row holds once it is cancelled.
        nroInterno = ctx.NroInterno;
        return ctx.salida == 2 ? SalidaPaso::Detener : SalidaPaso::Seguir;
    };
    ArgumentosGrabacion a;
    a.ItemsporComprobante = 1;
    EXPECT_EQ(grabar(*c, a), nroInterno);
    EXPECT_TRUE(c->m_blnCancelarSinStock);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Facturas")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Facturas WHERE NroInterno = %1").arg(nroInterno)),
              0);
    EXPECT_FALSE(conexion->inTransaction());
}

TEST_P(MarcoGrabacion, TheStepsRunInTheirOrderAndTheTotalsBeforeTheCommit) {
    auto c = comprobante({100, 200});
    c->Electronica = true;
    QStringList orden;
    // Builds a step that logs its name and the voucher's position, such as "lineas2". The pointer
    // is captured by value because the parameter is gone by the time the step runs; the log is
    // captured by reference so that all steps share it.
    const auto paso = [&](const char *nombre) {
        return [&orden, nombre](ContextoGrabacion &ctx) {
            orden << QString::fromLatin1(nombre) + QString::number(ctx.salida);
            return SalidaPaso::Seguir;
        };
    };
    // Runs once for the whole save, not once for each output voucher, hence the single "comienzo"
    // in the expected text.
    c->Pasos.AlComenzar = [&](ContextoGrabacion &) { orden << QStringLiteral("comienzo"); };
    c->Pasos.BorrarLineas = paso("borrar");
    c->Pasos.Lineas = paso("lineas");
    c->Pasos.CuentaCorriente = paso("ctacte");
    c->Pasos.Despachos = paso("despachos");
    c->Pasos.ImportesElectronicos = [&](ContextoGrabacion &ctx) {
        orden << QStringLiteral("electronica") + QString::number(ctx.salida);
        EXPECT_TRUE(ctx.db2.inTransaction());
        // Five different amounts, so two columns exchanged on the way to the header row would show
        // up in the checks below.
        return SumasElectronicas{Currency(100), Currency(2), Currency(3), Currency(21), Currency(4)};
    };
    c->Pasos.Totales = [&](ContextoGrabacion &ctx) {
        orden << QStringLiteral("totales") + QString::number(ctx.salida);
        EXPECT_TRUE(ctx.db2.inTransaction());
    };
    ArgumentosGrabacion a;
    a.ItemsporComprobante = 1;
    grabar(*c, a);
    EXPECT_EQ(orden.join(QStringLiteral(" ")),
              "comienzo borrar1 lineas1 ctacte1 despachos1 electronica1 totales1 "
              "borrar2 lineas2 ctacte2 despachos2 electronica2 totales2");
    for (std::int32_t nro : generados) {
        const QString donde = QStringLiteral(" FROM Facturas WHERE NroInterno = ") + QString::number(nro);
        EXPECT_EQ(importe(QStringLiteral("SELECT ImpNeto") + donde), Currency(100));
        EXPECT_EQ(importe(QStringLiteral("SELECT ImpExento") + donde), Currency(2));
        EXPECT_EQ(importe(QStringLiteral("SELECT ImpNoGravado") + donde), Currency(3));
        EXPECT_EQ(importe(QStringLiteral("SELECT ImpIVA") + donde), Currency(21));
        EXPECT_EQ(importe(QStringLiteral("SELECT ImpTributos") + donde), Currency(4));
        EXPECT_EQ(importe(QStringLiteral("SELECT Subtotal2") + donde), Currency());
    }
}

TEST_P(MarcoGrabacion, AVoucherThatIsNotElectronicGetsNoElectronicAmounts) {
    auto c = comprobante({100});
    c->Pasos.Totales = {};  // which writes the split of every voucher
    bool preguntado = false;
    c->Pasos.ImportesElectronicos = [&](ContextoGrabacion &) {
        preguntado = true;
        return SumasElectronicas{};
    };
    ArgumentosGrabacion a;
    grabar(*c, a);
    EXPECT_FALSE(preguntado);
    // The column must be null, not zero: the amounts were never written.
    EXPECT_TRUE(consultar(QStringLiteral("SELECT ImpNeto FROM Facturas")).isNull());
}

TEST_P(MarcoGrabacion, EveryOutputVoucherGetsTheCurrencyOfItsCurrentAccountRows) {
    ejecutar(
        "INSERT INTO CotizacionMoneda (CodMoneda, Fecha, Cotizacion) VALUES (2, '2024-03-01 00:00:00', 350)");
    auto c = comprobante({100, 200});
    c->Moneda = 2;
    c->Pasos.CuentaCorriente = [&](ContextoGrabacion &ctx) {
        // The row is inserted without currency or rate, so the values read back can only have been
        // filled in by the frame after this step.
        ctx.db2.execute(
            QStringLiteral("INSERT INTO CtaCte (IdCtaCte, IdFactura) VALUES (%1, %1)").arg(ctx.NroInterno));
        return SalidaPaso::Seguir;
    };
    ArgumentosGrabacion a;
    a.ItemsporComprobante = 1;
    grabar(*c, a);
    ASSERT_EQ(generados.size(), 2u);
    EXPECT_EQ(columna(QStringLiteral("SELECT Moneda FROM CtaCte ORDER BY IdCtaCte")),
              (QStringList{"2", "2"}));
    // The minimum covers both vouchers: a rate below 350 in either row would fail here.
    EXPECT_EQ(importe(QStringLiteral("SELECT MIN(MonedaCotizacion) FROM CtaCte")), Currency(350));
}

TEST_P(MarcoGrabacion, TheDeliveryAddressAndTheEndMessage) {
    struct Caso {
        bool presupuesto;
        const char *texto;  // MostrarGeneradosTexto
        const char *tabla, *mensaje;
    };
    // An invoice files its address under "F" and a budget under "P". With no text given, the
    // message is the list of generated vouchers; a given text replaces the list entirely.
    const Caso casos[] = {
        {false, "", "F", "\r\nA-0003 - 00000001\r\n"},
        {true, "Listo", "P", "Listo"},
    };
    for (const Caso &caso : casos) {
        ejecutar(QStringLiteral("DELETE FROM DomiciliosEntrega"));
        dialogos.clear();
        auto c = comprobante({100});
        ArgumentosGrabacion a;
        a.blnPresupuesto = caso.presupuesto;
        // The quote and the semicolon must reach the column as ordinary characters of the address.
        a.DomicilioEntrega = QStringLiteral("Av. O'Higgins 1200; DROP TABLE Facturas");
        a.MostrarGenerados = true;
        a.MostrarGeneradosTexto = QString::fromUtf8(caso.texto);
        const std::int32_t nro = grabar(*c, a);
        // The table letter belongs to the key, since an invoice and a budget can carry the same
        // internal number.
        EXPECT_EQ(
            columna(QStringLiteral(
                        "SELECT Domicilio FROM DomiciliosEntrega WHERE NroInterno = %1 AND Tabla = '%2'")
                        .arg(nro)
                        .arg(QLatin1String(caso.tabla))),
            QStringList{a.DomicilioEntrega});
        ASSERT_EQ(dialogos.shown().size(), 1u);
        EXPECT_EQ(dialogos.shown()[0].text, caso.mensaje);
        EXPECT_EQ(dialogos.shown()[0].style, 64);
        EXPECT_EQ(dialogos.shown()[0].title, "Ejecutable");
    }
}

TEST_P(MarcoGrabacion, TheSurchargeColumnsGoToFacturasOnly) {
    // The first Presupuestos row id: 2 on the Jet file, 1 from the server.
    const int primero = GetParam() == Base::MySql ? 1 : 2;
    // This invoice has the very number the budget is about to receive. A surcharge written to
    // Facturas by number alone would change its 1 to 15,5.
    ejecutar(QStringLiteral("INSERT INTO Facturas (NroInterno, RecargoPorc) VALUES (%1, 1)").arg(primero));
    auto c = comprobante({1000});
    c->RecargoGeneral = QStringLiteral("10+5");
    ArgumentosGrabacion a;
    a.blnPresupuesto = true;
    const std::int32_t presupuesto = grabar(*c, a);
    EXPECT_EQ(presupuesto, primero);
    EXPECT_EQ(importe(QStringLiteral("SELECT RecargoPorc FROM Facturas WHERE NroInterno = %1").arg(primero)),
              Currency(1));
    c = comprobante({1000});
    c->RecargoGeneral = QStringLiteral("10+5");
    ArgumentosGrabacion f;
    const std::int32_t factura = grabar(*c, f);
    const QString donde = QStringLiteral(" FROM Facturas WHERE NroInterno = ") + QString::number(factura);
    // The two surcharges compound: 1,10 x 1,05 = 1,155, which is 15,5 percent and not 15, and 155
    // on a net of 1000.
    EXPECT_EQ(importe(QStringLiteral("SELECT RecargoPorc") + donde), Currency::parse(QStringLiteral("15,5")));
    EXPECT_EQ(importe(QStringLiteral("SELECT RecargoMonto") + donde), Currency(155));
    EXPECT_EQ(consultar(QStringLiteral("SELECT RecargoTotal") + donde).toString(), "15,5");
}

// The link back to the origin: every output voucher stores the one given, the last the one given
// for it when there is one.
TEST_P(MarcoGrabacion, TheLastOutputVoucherMayPointBackElsewhere) {
    struct Caso {
        const char *ultima;
        QStringList esperadas;
    };
    // An empty ultima means no separate link, so all three vouchers keep P7. With P9 only the
    // third changes.
    const Caso casos[] = {{"", {"P7", "P7", "P7"}}, {"P9", {"P7", "P7", "P9"}}};
    for (const Caso &caso : casos) {
        ejecutar(QStringLiteral("DELETE FROM Facturas"));
        generados.clear();
        auto c = comprobante({100, 200, 300});
        ArgumentosGrabacion a;
        a.ItemsporComprobante = 1;
        a.strAnterior = QStringLiteral("P7");
        a.strAnteriorUltima = QString::fromLatin1(caso.ultima);
        grabar(*c, a);
        ASSERT_EQ(generados.size(), 3u);
        QStringList anteriores;
        for (const std::int32_t n : generados)
            anteriores << consultar(
                              QStringLiteral("SELECT Anterior FROM Facturas WHERE NroInterno = %1").arg(n))
                              .toString();
        EXPECT_EQ(anteriores, caso.esperadas) << caso.ultima;
    }
}

// The surcharge goes with the header row: no statement of its own after the commit. The VAT
// switch of the options row still holds.
TEST_P(MarcoGrabacion, TheSurchargeIsWrittenWithTheHeaderRow) {
    // Must precede the saves. With VAT on, the totals checked at the end would exceed 1000 and
    // 1155.
    ejecutar("UPDATE Opciones SET CalculaIVA = 'N'");
    for (const char *recargo : {"", "10+5"}) {
        auto c = comprobante({1000});
        c->RecargoGeneral = QString::fromLatin1(recargo);
        QStringList sentencias;
        // Records each statement the connection reports during the save.
        conexion->setStatementHook([&sentencias](const QString &sql) { sentencias << sql; });
        ArgumentosGrabacion a;
        const std::int32_t factura = grabar(*c, a);
        // The hook refers to a list that dies with this loop pass, so it is removed before the
        // assertion that can leave the test, and before the checks run queries of their own.
        conexion->setStatementHook({});
        ASSERT_GT(factura, 0);
        // Only statements that begin with UPDATE count; an INSERT naming the column is the
        // expected way to write it.
        EXPECT_EQ(sentencias.filter(QRegularExpression(QStringLiteral("^\\s*UPDATE .*RecargoPorc"))).size(),
                  0)
            << recargo;
        const QString donde = QStringLiteral(" FROM Facturas WHERE NroInterno = ") + QString::number(factura);
        EXPECT_EQ(importe(QStringLiteral("SELECT RecargoPorc") + donde),
                  *recargo ? Currency::parse(QStringLiteral("15,5")) : Currency());
        EXPECT_EQ(consultar(QStringLiteral("SELECT RecargoTotal") + donde).toString(),
                  *recargo ? "15,5" : "0");
        // The VAT switch read from that row: the lines carry no VAT.
        EXPECT_EQ(importe(QStringLiteral("SELECT MontoComprobante") + donde),
                  *recargo ? Currency(1155) : Currency(1000));
    }
}

// Runs every test above once on each database, with nombreBase supplying the suffix of the test
// name. Without an instantiation none of the TEST_P bodies would run.
INSTANTIATE_TEST_SUITE_P(Bases, MarcoGrabacion, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
