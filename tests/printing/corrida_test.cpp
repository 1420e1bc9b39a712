/*
 * Runs CorridaImpresion against the fixture's database, printers and dialogs and checks what a run
 * leaves behind: the printer log, the messages shown and the voucher rows in Facturas. A test
 * builds a ParametrosImpresion, for one internal number or for a range, and passes it to imprimir;
 * dialog answers and printer settings have to be in place by then, because the whole run happens
 * inside that call. Tests about the values a layout receives swap the field groups for a lambda
 * that records the context and draws nothing.
 */
#include "ImpresionFixture.h"

#include "platform/runtime/Format.h"
#include "printing/CorridaImpresion.h"
#include "printing/clsImpresion.h"
#include "support/Golden.h"

#include <QRegularExpression>

using namespace impresiontest;
using DisenoComprobante::GrupoCampos;
using platform::printer::ImpresoraGrabadora;

namespace {

class Corrida : public ImpresionTest {
protected:
    ParametrosImpresion automatico(const QString &letra, int numero, const QString &impresora = kEpson) {
        ParametrosImpresion p;
        p.automatico = true;
        p.impresora = impresora;
        p.letra = letra;
        p.nroInterno = nroInterno(letra, numero);
        p.cantidadCopias = QStringLiteral("1");
        p.filtroEmpresaSucursal = QStringLiteral(" Empresa = 1  AND Sucursal = 2 ");
        return p;
    }
    ParametrosImpresion interactivo(const QString &letra, int desde, int hasta,
                                    const QString &impresora = kEpson) {
        ParametrosImpresion p = automatico(letra, desde, impresora);
        p.automatico = false;
        // With nroInterno at zero the selection rests on letter, branch and range. The numbers are
        // padded to eight digits, so 121 becomes 00000121; printer, copies and company filter are
        // kept from automatico.
        p.nroInterno = 0;
        p.sucursal = QStringLiteral("0001");
        p.desdeNumero = platform::Format(desde, QStringLiteral("00000000"));
        p.hastaNumero = platform::Format(hasta, QStringLiteral("00000000"));
        return p;
    }
    void imprimir(const ParametrosImpresion &p, GruposImpresion grupos = gruposDePrueba()) {
        CorridaImpresion(std::move(grupos)).Ejecutar(p);
    }
    QString impreso(const QString &letra, int numero) {
        return consultar(QStringLiteral("SELECT YaSeImprimio FROM Facturas WHERE NroInterno = %1")
                             .arg(nroInterno(letra, numero)))
            .toString();
    }
    int estado(const QString &letra, int numero) {
        return consultar(QStringLiteral("SELECT IdEstado FROM Facturas WHERE NroInterno = %1")
                             .arg(nroInterno(letra, numero)))
            .toInt();
    }
    // The log has one line per job and one per page. Both patterns are anchored at the start and
    // end in a blank, so jobs and sheets can be counted apart when copies are tested.
    QStringList documentos() const { return impresoras.registro().filter(QRegularExpression("^documento ")); }
    int paginas() const { return impresoras.registro().filter(QRegularExpression("^pagina ")).size(); }
};

TEST_F(Corrida, PrintJobsAreNamedAfterTheVoucher) {
    imprimir(automatico(QStringLiteral("A"), 123));
    EXPECT_EQ(documentos(), (QStringList{"documento \"F/V A-0001-00000123\" copias 1"}));
    EXPECT_EQ(impreso(QStringLiteral("A"), 123), "S");
}

TEST_F(Corrida, InteractiveRangeAsksAboutPrintedVouchersAndPrintsInNumberOrder) {
    // The answer is queued first because the question comes up inside imprimir. It is needed since
    // the range includes 122, which the fixture already has as printed.
    dialogos.answer(platform::MsgAnswer::Yes);
    auto p = interactivo(QStringLiteral("A"), 121, 123);
    p.idEstadoLuego = 4;
    imprimir(p);
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].text,
              "Hay Facturas que ya fueron impresas, ¿desea continuar de todas maneras?");
    EXPECT_EQ(dialogos.shown()[0].style, platform::MsgStyle::YesNo | platform::MsgStyle::Question);
    testsupport::compararConGolden(QStringLiteral("printing"), QStringLiteral("facturas_A_0001_121_a_123"),
                                   impresoras.registro());
    for (int numero : {121, 122, 123}) {
        EXPECT_EQ(impreso(QStringLiteral("A"), numero), "S") << numero;
        EXPECT_EQ(estado(QStringLiteral("A"), numero), 4) << numero;
    }
    EXPECT_EQ(
        entradasDelLog(QStringLiteral("frmImprimirFacturas - Se le aviso al usuario que habian facturas ya "
                                      "impresas en el rango que elijio, y este acepto de todas maneras"),
                       QStringLiteral("N")),
        1);
}

TEST_F(Corrida, DecliningToPrintAgainPrintsAndWritesNothing) {
    dialogos.answer(platform::MsgAnswer::No);
    // 122 raises the question and 123 has not been printed yet, so 123 still at N shows that
    // refusing drops the whole range and not just the printed voucher.
    imprimir(interactivo(QStringLiteral("A"), 122, 123));
    EXPECT_TRUE(impresoras.registro().isEmpty());
    EXPECT_EQ(impreso(QStringLiteral("A"), 123), "N");
    EXPECT_EQ(entradasDelLog(QString()), 0);
}

TEST_F(Corrida, InteractivePrintingWithoutAStateChosenLeavesTheState) {
    const int antes = estado(QStringLiteral("A"), 123);
    imprimir(interactivo(QStringLiteral("A"), 123, 123));
    EXPECT_EQ(impreso(QStringLiteral("A"), 123), "S");
    EXPECT_EQ(estado(QStringLiteral("A"), 123), antes);
}

TEST_F(Corrida, AutomaticModeMarksOnlyThePrintedFlag) {
    auto p = automatico(QStringLiteral("A"), 123);
    // Without a state requested here, an unchanged state after the run would not show that
    // automatic mode ignores the request.
    p.idEstadoLuego = 5;
    const int antes = estado(QStringLiteral("A"), 123);
    imprimir(p);
    EXPECT_EQ(estado(QStringLiteral("A"), 123), antes);
    EXPECT_EQ(impreso(QStringLiteral("A"), 123), "S");
}

TEST_F(Corrida, TheStateFilterNarrowsTheRange) {
    // Only 122 is left inside both the range and the filter. It is already flagged as printed, so
    // the run still asks and needs the Yes queued below.
    ejecutar(
        QStringLiteral("UPDATE Facturas SET IdEstado = 3 WHERE NroInterno = %1").arg(nroInterno("A", 122)));
    dialogos.answer(platform::MsgAnswer::Yes);
    auto p = interactivo(QStringLiteral("A"), 121, 123);
    p.idEstadoFiltro = 3;
    imprimir(p);
    EXPECT_EQ(documentos(), (QStringList{"documento \"F/V A-0001-00000122\" copias 1"}));
}

TEST_F(Corrida, AllCopiesOfTheLayoutGoOnOneSheetPerRepetition) {
    // Two things multiply here. The layout of letter X puts two copies on a sheet, and a printer
    // that takes no copy count makes the run repeat the voucher for each copy requested: 2
    // requested give 2 jobs of 1 page, with 4 copies on paper.
    impresoras.configurar(kEpson, {.aceptaCopias = false});
    auto p = automatico(QStringLiteral("X"), 10);
    p.cantidadCopias = QStringLiteral("2");
    imprimir(p);
    testsupport::compararConGolden(QStringLiteral("printing"),
                                   QStringLiteral("comprobante_X_0001_10_dos_copias_por_hoja"),
                                   impresoras.registro());
    EXPECT_EQ(documentos().size(), 2) << "the printer makes no copies: the run repeats the voucher";
    EXPECT_EQ(paginas(), 2);
    EXPECT_EQ(impreso(QStringLiteral("X"), 10), "S");
}

TEST_F(Corrida, APrinterThatMakesCopiesGetsOneJobWithTheCount) {
    auto p = automatico(QStringLiteral("A"), 123);
    p.cantidadCopias = QStringLiteral("3");
    imprimir(p);
    EXPECT_EQ(documentos(), (QStringList{"documento \"F/V A-0001-00000123\" copias 3"}));
    EXPECT_EQ(paginas(), 1);
}

TEST_F(Corrida, TheLetterChoosesTheLayout) {
    const struct {
        const char *letra;
        int diseno;
    } casos[] = {{"A", 26}, {"M", 26}, {"B", 30}, {"C", 30}, {"X", 28}};
    for (const auto &c : casos) {
        int visto = 0;
        GruposImpresion g;
        // Slot 0 is the only group filled, and visto would stay 0 if it were not called. It draws
        // nothing, so voucher 123 is not marked and the next letter can select it again without a
        // question.
        g[0] = [&](ContextoImpresion &ctx) { visto = ctx.nroDiseno; };
        auto p = automatico(QStringLiteral("A"), 123);
        // Only the letter changes. nroInterno still points to the A voucher, so the layout number
        // seen depends on p.letra alone.
        p.letra = QString::fromLatin1(c.letra);
        imprimir(p, g);
        EXPECT_EQ(visto, c.diseno) << c.letra;
    }
}

TEST_F(Corrida, EarlyEndsPrintAndWriteNothing) {
    // The cases share one database, and the last one deletes layout header 26, which letter A
    // needs. It has to stay last, or the cases after it would end for that reason instead of their
    // own.
    const struct {
        const char *caso;
        std::function<void(ParametrosImpresion &)> preparar;
        const char *mensaje;
    } casos[] = {
        {"letter without layout", [](ParametrosImpresion &p) { p.letra = QStringLiteral("T"); },
         "Letra Erronea. Solo se puede imprimir comprobantes con letras 'A' o 'B'."},
        {"printer not installed",
         [](ParametrosImpresion &p) { p.impresora = QStringLiteral("EPSON TM-U220AF"); },
         "No se encontró la impresora 'EPSON TM-U220AF' entre las impresoras instaladas. No se imprimió "
         "ningún "
         "comprobante."},
        {"empty selection", [](ParametrosImpresion &p) { p.nroInterno = 999; },
         "No existen comprobantes para imprimir."},
        {"no layout header",
         [this](ParametrosImpresion &) { ejecutar("DELETE FROM Comprobantes WHERE NroInterno = 26"); },
         "* No existe configuración alguna en Vorn para el comprobante"},
    };
    for (const auto &c : casos) {
        dialogos.clear();
        auto p = automatico(QStringLiteral("A"), 123);
        c.preparar(p);
        imprimir(p);
        ASSERT_EQ(dialogos.shown().size(), 1u) << c.caso;
        EXPECT_TRUE(dialogos.shown()[0].text.startsWith(QString::fromUtf8(c.mensaje)))
            << c.caso << ": " << dialogos.shown()[0].text.toStdString();
        EXPECT_TRUE(impresoras.registro().isEmpty()) << c.caso;
        EXPECT_EQ(impreso(QStringLiteral("A"), 123), "N") << c.caso;
    }
}

TEST_F(Corrida, WithoutAPrinterChosenTheCurrentPrinterPrints) {
    imprimir(automatico(QStringLiteral("A"), 123, QString()));
    EXPECT_EQ(impresoras.abiertas(), QStringList{kHp});
    // The name comes with two leading blanks and still opens kEpson, so the run trims it. The Yes
    // queued next is for A 123, which the first run has already marked as printed.
    imprimir(automatico(QStringLiteral("X"), 10, QStringLiteral("  ") + kEpson));
    dialogos.answer(platform::MsgAnswer::Yes);
    imprimir(automatico(QStringLiteral("A"), 123, QString()));
    EXPECT_EQ(impresoras.abiertas(), (QStringList{kHp, kEpson, kEpson}))
        << "the chosen printer stays current";
}

TEST_F(Corrida, APreviewMarksTheVouchersOnlyWhenTheUserPrintsFromIt) {
    // The order matters: the pass without printing leaves 123 at N for the second pass, while the
    // other way round the S would already be there. Voucher 122 makes each pass ask, hence one Yes
    // per pass.
    for (const bool imprimio : {false, true}) {
        impresoras.confirmarVistaPrevia(imprimio);
        dialogos.answer(platform::MsgAnswer::Yes);
        imprimir(interactivo(QStringLiteral("A"), 122, 123, kVistaPrevia));
        EXPECT_EQ(impresoras.abiertas().last(), kVistaPrevia);
        EXPECT_EQ(impreso(QStringLiteral("A"), 123), imprimio ? "S" : "N");
    }
}

TEST_F(Corrida, AVoucherThePrinterFailsOnIsReportedAndNotMarked) {
    impresoras.configurar(kEpson, {.fallaDesde = 1});
    imprimir(automatico(QStringLiteral("A"), 123));
    EXPECT_EQ(dialogos.texts(), QStringList{"Hubo un error al intentar imprimir"});
    EXPECT_EQ(impreso(QStringLiteral("A"), 123), "N");
    EXPECT_EQ(
        entradasDelLog(QStringLiteral("frmImprimirFacturas.ImprimirComprobantes F/V A-0001-00000123. <482> "),
                       QStringLiteral("X")),
        1);
}

TEST_F(Corrida, AVoucherWithNothingPrintedIsNotMarked) {
    // With every slot empty no job is opened, and a voucher counts as printed only once something
    // was drawn.
    imprimir(automatico(QStringLiteral("A"), 123), GruposImpresion{});
    EXPECT_TRUE(impresoras.registro().isEmpty());
    EXPECT_EQ(impreso(QStringLiteral("A"), 123), "N");
}

TEST_F(Corrida, AGroupThatFailsIsPassedOverAndTheNextGroupsPrint) {
    GruposImpresion g = gruposDePrueba();
    // The throw stays inside its group: the remaining groups still draw, the voucher is marked and
    // the user sees no message.
    g[static_cast<int>(GrupoCampos::ImagenesYFacturaElectronica)] = [](ContextoImpresion &) {
        throw platform::VbError(53, QStringLiteral("No se encontró el archivo"));
    };
    imprimir(automatico(QStringLiteral("A"), 123), g);
    EXPECT_EQ(documentos().size(), 1);
    EXPECT_EQ(impreso(QStringLiteral("A"), 123), "S");
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(Corrida, EachCopyStartsItsValuesAfresh) {
    // Jet reads the date between # signs month first, so 12/02/2026 is 2 December and comes out as
    // 02/12/2026.
    ejecutar(QStringLiteral("UPDATE Facturas SET DescuentoTotal = '5+2', CAE = '71234567890123', "
                            "CAE_Vencimiento = #12/02/2026# WHERE NroInterno = %1")
                 .arg(nroInterno("X", 10)));
    QStringList vistos;
    GruposImpresion g;
    g[0] = [&](ContextoImpresion &ctx) {
        vistos << QStringLiteral("copia %1/%2 iva %3 bonif %4 cae %5 %6 fechas %7 %8")
                      .arg(ctx.copiaActual)
                      .arg(ctx.copiasPorHoja)
                      .arg(ctx.tablaIVA[0].monto.toString(), ctx.sBonif_AMostrar, ctx.cae, ctx.caeVencimiento,
                           ctx.fechaEmision, ctx.fechaVencimiento);
        // Each copy leaves amounts in tablaIVA. Copy 2/2 still sees iva 0, so the table is set up
        // again for every copy, and the A voucher starts with its own 5865,3 instead of what was
        // written here.
        ctx.tablaIVA[0] = {platform::Currency::fromDouble(21), platform::Currency::fromDouble(100)};
    };
    imprimir(automatico(QStringLiteral("X"), 10), g);
    imprimir(automatico(QStringLiteral("A"), 123), g);
    EXPECT_EQ(
        vistos,
        (QStringList{"copia 1/2 iva 0 bonif 5+2 cae 71234567890123 02/12/2026 fechas 20/11/2026 20/11/2026",
                     "copia 2/2 iva 0 bonif 5+2 cae 71234567890123 02/12/2026 fechas 20/11/2026 20/11/2026",
                     "copia 1/1 iva 5865,3 bonif  cae   fechas 12/11/2026 12/12/2026"}))
        << "without an instalment the due date is the voucher's own; with one, the instalment's";
}

TEST_F(Corrida, TheDatesOfTheWindowReplaceTheVouchersWhenItsFrameIsShown) {
    QString fechas;
    GruposImpresion g;
    g[0] = [&](ContextoImpresion &ctx) {
        fechas = ctx.fechaEmision + QLatin1Char(' ') + ctx.fechaVencimiento;
    };
    auto p = automatico(QStringLiteral("A"), 123);
    // This flag lets the typed dates win; voucher 123 has 12/11/2026 and 12/12/2026 of its own, as
    // the previous test shows.
    p.fechasVisibles = true;
    p.fechaEmision = QStringLiteral("01/12/2026");
    p.fechaVencimiento = QStringLiteral("15/12/2026");
    imprimir(p, g);
    EXPECT_EQ(fechas, "01/12/2026 15/12/2026");
}

}  // namespace
