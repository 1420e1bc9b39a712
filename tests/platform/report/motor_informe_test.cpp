/*
 * Checks the report engine without exporting anything: tests change a report through its setters
 * or through the short text entries for order, sections and formulas, render it, and look at the
 * printed sections and pages. The same four records serve most tests: Alfa (10) and Delta (20) for
 * client 1, Beta (30,5) and Gama (1.234,5) for client 2. Records print grouped by client, so
 * sorting only moves them inside their group. The last tests cover page sizes and the errors
 * raised on opening a report file.
 */
#include "InformePrueba.h"

#include "platform/report/EntradasInforme.h"
#include "platform/report/ErroresInforme.h"
#include "platform/report/ResultadoInforme.h"
#include "platform/runtime/ErrorState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace informetest;
using namespace platform::report;
namespace ErrorState = platform::ErrorState;
using platform::VbError;

namespace {

// The names of the printed detail records, in order.
QStringList nombres(const ResultadoInforme &r) {
    QStringList n;
    // Goes by the title of each value and not by its position, and skips headers and footers, so
    // the result shows both which records were selected and their order.
    for (const SeccionImpresa &s : r.secciones)
        if (s.area == Area::Detail)
            for (const ValorImpreso &v : s.valores)
                if (v.titulo == QLatin1String("Nombre")) n << v.texto;
    return n;
}

// A section appears once for each time it is printed, so a group header comes up again for every
// group.
QStringList seccionesImpresas(const ResultadoInforme &r) {
    QStringList n;
    for (const SeccionImpresa &s : r.secciones) n << s.nombre;
    return n;
}

TEST(FormulaSeleccion, SelectsTheRecordsItsConditionHolds) {
    // Together the cases fix the language. Texts compare without regard to case, so 'alfa' finds
    // Alfa, and AND, Or and NOT may be in either case. Dates are accepted day first or in ISO
    // form. Sums are worked out before comparing: only Beta gives 30.5 + 1 = 31.5. A doubled
    // apostrophe is one apostrophe inside the text, so 'O''Hara' is a valid formula that matches
    // no record.
    const struct {
        const char *formula;
        const char *esperado;
    } casos[] = {
        {"", "Alfa,Delta,Beta,Gama"},
        {"{Informe.Importe} > 20", "Beta,Gama"},
        {"{Informe.Importe} >= 20 AND {Informe.Cliente} = 1", "Delta"},
        {"{Informe.Nombre} = 'alfa' OR {Informe.Nombre} = \"GAMA\"", "Alfa,Gama"},
        {"NOT ({Informe.Cliente} = 2) and {Informe.Importe} <> 10", "Delta"},
        {"{Informe.Fecha} < '01/11/2026'", "Delta"},
        {"{Informe.Fecha} <= '2026-11-01' Or {Informe.Importe} + 1 = 31.5", "Alfa,Delta,Beta"},
        {"{Informe.Nombre} = 'Beta' + ''", "Beta"},
        {"{Informe.Nombre} = 'O''Hara'", ""},
    };
    for (const auto &c : casos) {
        auto i = informe();
        i->setSeleccion(QString::fromUtf8(c.formula));
        EXPECT_EQ(nombres(Renderizar(*i)).join(QLatin1Char(',')), QLatin1String(c.esperado)) << c.formula;
    }
}

TEST(FormulaSeleccion, ATextThatDoesNotParseIsRefusedAndTheEarlierOneStays) {
    // Field names, unlike the texts compared, are case sensitive: {Informe.nombre} is refused. So
    // are an unknown table or field, an unclosed quote or parenthesis, and words left over after a
    // complete condition.
    const char *refusadas[] = {
        "{Informe.Nada} = 1",        "{Informe.Nombre} = 'x",  "({Informe.Cliente} = 1",
        "{Otra.Nombre} = 'Alfa'",    "{Informe.nombre} = 'a'", "{Informe.Cliente} = = 1",
        "{Informe.Cliente} = 1 AND", "{InformeCliente} = 1",   "{Informe.Cliente} = 1 sobra",
    };
    for (const char *f : refusadas) {
        auto i = informe();
        // A valid selection goes in first, so that the rendering at the end can tell whether the
        // refused one replaced or cleared it.
        i->setSeleccion(QStringLiteral("{Informe.Cliente} = 2"));
        try {
            i->setSeleccion(QString::fromUtf8(f));
            // Reached only when the setter did not throw; the failure is recorded and the
            // remaining formulas are still tried.
            ADD_FAILURE() << "accepted: " << f;
        } catch (const VbError &e) {
            EXPECT_EQ(e.number(), kErrorFormula) << f;
        }
        EXPECT_EQ(nombres(Renderizar(*i)).join(QLatin1Char(',')), QLatin1String("Beta,Gama")) << f;
    }
}

TEST(EntradasOrden, SortWithinTheGroupsByTheFieldFoundUnderOneOfItsForms) {
    // A leading + or - is needed: without it {Informe.Fecha} leaves the records in data order,
    // while +{Informe.Fecha} puts Delta before Alfa. The field is also found when its name is
    // written in lower case, as in -{Informe.nombre}. An entry for a field that does not exist
    // leaves the earlier sort in place.
    const struct {
        std::vector<const char *> entradas;
        const char *esperado;
    } casos[] = {
        {{}, "Alfa,Delta,Beta,Gama"},
        {{"-{Informe.Importe}"}, "Delta,Alfa,Gama,Beta"},
        {{"+{X.Importe}"}, "Alfa,Delta,Beta,Gama"},
        {{"+{Informe.Fecha}"}, "Delta,Alfa,Gama,Beta"},
        {{"{Informe.Fecha}"}, "Alfa,Delta,Beta,Gama"},
        {{"-{Informe.nombre}"}, "Delta,Alfa,Gama,Beta"},
        {{"-{Informe.Importe}", "+{Informe.NoExiste}"}, "Delta,Alfa,Gama,Beta"},
        {{"Label1", "+{Informe.Importe"}, "Alfa,Delta,Beta,Gama"},
    };
    for (const auto &c : casos) {
        auto i = informe();
        // Entries are applied one after another to the same report, so a later one could disturb
        // the order set by an earlier one.
        for (const char *e : c.entradas) AplicarOrden(*i, QString::fromUtf8(e));
        EXPECT_EQ(nombres(Renderizar(*i)).join(QLatin1Char(',')), QLatin1String(c.esperado))
            << (c.entradas.empty() ? "" : c.entradas.front());
    }
}

TEST(EntradasSeccion, TheCodeNamesTheSectionAndTheFlagsAreExactlyT) {
    // The parts are code, visible, new page before and new page after. The code ignores case but a
    // flag counts only as an exact T: in "GH1; T;F;F;" the space makes the section suppressed, and
    // the t of HEADER sets no page break. Missing flags count as not set, as in "GF1;F", and extra
    // parts are ignored.
    const struct {
        const char *entrada;
        const char *seccion;
        bool suprimida, antes, despues;
    } casos[] = {
        {"gh1;T;F;T;", "GroupHeaderSection1", false, false, true},
        {"DETAIL;F;;;", "DetailSection1", true, false, false},
        {"GH1; T;F;F;", "GroupHeaderSection1", true, false, false},
        {"HEADER;T;T;t;", "PageHeaderSection1", false, true, false},
        {"GF1;F", "GroupFooterSection1", true, false, false},
        {"FOOTER;T;F;F;x;y", "PageFooterSection1", false, false, false},
    };
    for (const auto &c : casos) {
        auto i = informe();
        // Both page breaks start as true, so an expected false proves that the entry wrote the
        // flag and did not just leave a default.
        i->seccion(QLatin1String(c.seccion)).nuevaPaginaAntes = true;
        i->seccion(QLatin1String(c.seccion)).nuevaPaginaDespues = true;
        AplicarSeccion(*i, QString::fromUtf8(c.entrada));
        const SeccionInforme &s = i->seccion(QLatin1String(c.seccion));
        EXPECT_EQ(s.suprimida, c.suprimida) << c.entrada;
        EXPECT_EQ(s.nuevaPaginaAntes, c.antes) << c.entrada;
        EXPECT_EQ(s.nuevaPaginaDespues, c.despues) << c.entrada;
    }
    auto i = informe();
    // Kept as a copy, so that later changes to the report's own design cannot alter the values
    // compared against.
    const DisenoInforme antes = i->diseno();
    for (const char *nada : {"SUMMARY;T;F;F;", "Label1", "", "GH9;T;F;F;"})
        AplicarSeccion(*i, QLatin1String(nada));
    for (std::size_t s = 0; s < antes.secciones.size(); ++s)
        EXPECT_EQ(i->diseno().secciones[s].suprimida, antes.secciones[s].suprimida);
}

TEST(EntradasFormula, TheValueFromTheApostropheWithItsRetriesInOtherCases) {
    auto i = informe();
    // With the field now called nombre, a formula that names it in any other case is refused at
    // first, which is what sets off the retries below.
    i->setDatos([] {
        DatosInforme d = datos();
        d.campos[1] = QStringLiteral("nombre");
        return d;
    }());
    // The name is trimmed and the value runs from the first apostrophe, without the blanks around
    // it, so what is stored is just the two apostrophes.
    AplicarFormula(*i, QStringLiteral("  Error =  ''  "));
    EXPECT_EQ(i->formula(QStringLiteral("Error")), "''");
    // Cleared so that the number read next can only come from the entry for Falta. AplicarFormula
    // reports a failure through ErrorState and does not throw.
    ErrorState::clear();
    AplicarFormula(*i, QStringLiteral("Falta = 'x'"));
    EXPECT_EQ(ErrorState::number(), kErrorNoExiste) << "tried four times and left";
    // Neither the text as written nor an upper case form matches the field, but the lower case
    // form does. The whole value is converted, quoted text included, so 'N: ' is stored as 'n: '.
    AplicarFormula(*i, QStringLiteral("Etiqueta = 'N: ' + {Informe.NOMBRE}"));
    EXPECT_EQ(i->formula(QStringLiteral("Etiqueta")), "'n: ' + {informe.nombre}") << "taken in lower case";
    // Entries that lack a name or a value are passed over without touching the formulas.
    for (const char *nada : {"Label1", "", "''"}) AplicarFormula(*i, QLatin1String(nada));
    EXPECT_EQ(i->formula(QStringLiteral("Error")), "''");
    AplicarFormula(*i, QStringLiteral("Error = 'sin cerrar"));
    EXPECT_EQ(ErrorState::number(), kErrorFormula);
    EXPECT_EQ(i->formula(QStringLiteral("Error")), "''") << "a refused value keeps the earlier one";
}

TEST(Renderizado, GroupsSumsSuppressedSectionsAndTheTree) {
    auto i = informe();
    i->seccion(QStringLiteral("PageHeaderSection2")).suprimida = true;
    // Leaves group 1 with Alfa alone and group 2 with Beta and Gama, which is why the second group
    // header is followed by two details.
    i->setSeleccion(QStringLiteral("{Informe.Nombre} <> 'Delta'"));
    const ResultadoInforme r = Renderizar(*i);
    EXPECT_EQ(seccionesImpresas(r).join(QLatin1Char(',')),
              "PageHeaderSection1,GroupHeaderSection1,DetailSection1,GroupFooterSection1,GroupHeaderSection1,"
              "DetailSection1,DetailSection1,GroupFooterSection1,ReportFooterSection1,PageFooterSection1");
    EXPECT_EQ(r.arbol, QStringList({"1", "2"}));
    EXPECT_EQ(r.registros, 3);
    QStringList sumas;
    // The total is the last value of each footer. The groups give 10,00 and 30,50 + 1.234,50 =
    // 1.265,00, and the report footer gives the number of records, 3.
    for (const SeccionImpresa &s : r.secciones)
        if (s.area == Area::GroupFooter || s.area == Area::ReportFooter) sumas << s.valores.back().texto;
    EXPECT_EQ(sumas, QStringList({"10,00", "1.265,00", "3"}));
    EXPECT_EQ(r.documento.paginas.size(), 1u);
}

TEST(Renderizado, PagesBreakWhenFullAndWhereASectionAsks) {
    auto i = informe();
    DatosInforme d;
    d.campos = datos().campos;
    // All the records belong to client 1, so no change of group is involved and the pages break
    // only because they are full.
    for (int n = 0; n < 120; ++n) d.filas.push_back({1, QStringLiteral("N%1").arg(n), n, QDate(2026, 1, 1)});
    i->setDatos(d);
    const ResultadoInforme r = Renderizar(*i);
    ASSERT_GT(r.documento.paginas.size(), 1u);
    // Every page has its header at the top and its page number at the bottom.
    for (std::size_t p = 0; p < r.documento.paginas.size(); ++p) {
        // Strokes are kept in drawing order, so the header has to be drawn first on every page and
        // the page number last.
        const auto &trazos = r.documento.paginas[p].trazos;
        EXPECT_EQ(trazos.front().texto, "Ventas");
        EXPECT_EQ(trazos.back().texto, QString::number(p + 1));
        for (const auto &t : trazos) EXPECT_LT(t.y, r.pagina.height()) << p;
    }
    // Asks for a new page after each detail. The pages then hold Alfa; Delta; the first group's
    // footer, the second group's header and Beta; Gama; and finally the second group's footer with
    // the report footer.
    AplicarSeccion(*i, QStringLiteral("DETAIL;T;F;T;"));
    i->setDatos(datos());
    // Each record ends its page: the group footers and the report footer follow on pages of their own.
    EXPECT_EQ(Renderizar(*i).documento.paginas.size(), 5u);
}

TEST(Renderizado, PaperCodesAndOrientation) {
    // Orientation 2 swaps width and height, while 0, 1 and 7 leave the page upright. Paper codes 0
    // and 3 give the same page, 11906 by 16838.
    const struct {
        int orientacion, tamano;
        double ancho, alto;
    } casos[] = {
        {0, 0, 11906, 16838}, {2, 0, 16838, 11906}, {1, 1, 12240, 15840},
        {2, 5, 20160, 12240}, {7, 3, 11906, 16838},
    };
    for (const auto &c : casos) {
        auto i = informe();
        i->setOrientacion(c.orientacion);
        i->setTamanoPapel(c.tamano);
        EXPECT_NEAR(i->pagina().width(), c.ancho, 2) << c.orientacion << " " << c.tamano;
        EXPECT_NEAR(i->pagina().height(), c.alto, 2) << c.orientacion << " " << c.tamano;
    }
}

TEST(ArchivoInforme, AMissingOrDamagedFileIsAFailureNamingIt) {
    testsupport::TempDir dir;
    try {
        Informe::Abrir(dir.file(QStringLiteral("no.rpt")));
        ADD_FAILURE();
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), kErrorArchivoNoEncontrado);
        EXPECT_EQ(e.description(), "No se encuentra el archivo " + dir.file(QStringLiteral("no.rpt")));
    }
    // From text that is not JSON to JSON of the wrong shape: an array at the top, no sections, an
    // unknown section name and an unknown kind of object. All of them must end in the same error
    // number.
    const char *danados[] = {"{", "[]", R"({"secciones": []})", R"({"secciones": [{"nombre": "Otra1"}]})",
                             R"({"secciones": [{"nombre": "DetailSection1", "objetos": [{"tipo": "x"}]}]})"};
    for (const char *contenido : danados) {
        QFile f(dir.file(QStringLiteral("malo.rpt")));
        // Truncating matters because the file is reused: the end of a longer earlier content would
        // otherwise remain after a shorter one.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
        f.close();
        try {
            Informe::Abrir(f.fileName());
            ADD_FAILURE() << contenido;
        } catch (const VbError &e) {
            EXPECT_EQ(e.number(), kErrorArchivoInvalido) << contenido;
            EXPECT_TRUE(e.description().contains(f.fileName())) << e.description().toStdString();
        }
    }
}

}  // namespace
