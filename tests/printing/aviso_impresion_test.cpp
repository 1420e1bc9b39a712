// What a print put where, as the status bar tells it: the count and the printer or the PDF folder,
// and a generation run's vouchers, printed one run each, told together once.
#include "common/mMainTramvaleInterfaz.h"
#include "printing/AvisoImpresion.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

using AvisoImpresion::Destino;

// The sentence follows the place: a folder or a file reads as saved in PDF, a bare printer name as
// printed, and a count of 1 takes the singular.
TEST(AvisoImpresion, SaysHowManyAndWhere) {
    // Destino is filled by position: printer name, PDF folder, count, failure and PDF file.
    // Several places open with their sum, as 2 in PDF and 1 on HP give "Se imprimieron 3", then
    // tell each one's share. A place with count 0 is left out before the wording is chosen, so PDF
    // 0 with HP 1 reads as HP alone, and nothing but zeros gives an empty text.
    const struct {
        std::vector<Destino> destinos;
        const char *texto;
    } casos[] = {
        {{{"PDF", "/srv/Comprobantes", 1}},
         "Se guardó 1 comprobante en PDF en la carpeta /srv/Comprobantes."},
        {{{"PDF", "/srv/Comprobantes", 3}},
         "Se guardaron 3 comprobantes en PDF en la carpeta /srv/Comprobantes."},
        {{{"HP LaserJet", "", 1}}, "Se imprimió 1 comprobante en la impresora HP LaserJet."},
        {{{"", "", 2, "", "/srv/vista.pdf"}},
         "Se guardaron 2 comprobantes en PDF en el archivo /srv/vista.pdf."},
        {{{"", "", 1, "", "/srv/vista.pdf"}, {"HP", "", 1}},
         "Se imprimieron 2 comprobantes: 1 comprobante en PDF en el archivo /srv/vista.pdf; 1 comprobante en "
         "la "
         "impresora HP."},
        {{{"HP LaserJet", "", 2}}, "Se imprimieron 2 comprobantes en la impresora HP LaserJet."},
        {{{"PDF", "/srv/C", 2}, {"HP", "", 1}},
         "Se imprimieron 3 comprobantes: 2 comprobantes en PDF en la carpeta /srv/C; 1 comprobante en la "
         "impresora HP."},
        {{{"PDF", "/srv/C", 0}, {"HP", "", 1}}, "Se imprimió 1 comprobante en la impresora HP."},
        {{{"PDF", "/srv/C", 0}}, ""},
        {{}, ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(AvisoImpresion::Texto(c.destinos), QString::fromUtf8(c.texto)) << c.texto;
}

// What stopped a print is told after what it printed, once, with one closing period.
TEST(AvisoImpresion, WhatFailedIsToldAfterWhatPrinted) {
    // Carries no closing period, while the PDF failure below brings its own; both must come out
    // ending in exactly one.
    const QString oficina = QStringLiteral("impresora 'Oficina', no acepta trabajos (sin papel)");
    // Here a count of 0 still speaks when it carries a failure. The last case gives the same
    // failure twice and expects it told once, and its empty failure on HP adds nothing.
    const struct {
        std::vector<Destino> destinos;
        const char *texto;
    } casos[] = {
        {{{"Oficina", "", 0, oficina}},
         "No se imprimió: impresora 'Oficina', no acepta trabajos (sin papel)."},
        {{{"Oficina", "", 2, oficina}},
         "Se imprimieron 2 comprobantes en la impresora Oficina. No se imprimió: impresora 'Oficina', no "
         "acepta trabajos (sin papel)."},
        {{{"PDF", "/srv/C", 0, "no se pudo escribir el archivo /srv/C/x.pdf."}},
         "No se imprimió: no se pudo escribir el archivo /srv/C/x.pdf."},
        {{{"HP", "", 1, ""}, {"Oficina", "", 0, oficina}, {"Oficina", "", 0, oficina}},
         "Se imprimió 1 comprobante en la impresora HP. No se imprimió: impresora 'Oficina', no acepta "
         "trabajos "
         "(sin papel)."},
    };
    for (const auto &c : casos)
        EXPECT_EQ(AvisoImpresion::Texto(c.destinos), QString::fromUtf8(c.texto)) << c.texto;
}

// A print that failed replaces what the bar said of the print before, alone or in a run's sum.
TEST(AvisoImpresion, AFailedPrintReplacesTheEarlierSuccessInTheBar) {
    // Keeps each text sent to the bar in order, so last() is what the user would still be reading.
    QStringList barra;
    mMainTramvale::EstablecerBarraEstado([&](int, const QString &texto) { barra << texto; });
    AvisoImpresion::Impresos({"HP", "", 1});
    AvisoImpresion::Impresos({"HP", "", 0, "impresora 'HP', está detenida en el servidor de impresión"});
    EXPECT_EQ(barra.last(), "No se imprimió: impresora 'HP', está detenida en el servidor de impresión.");
    {
        // While a Suma lives, Impresos adds to it instead of writing to the bar; Decir then tells
        // the sum.
        AvisoImpresion::Suma suma;
        AvisoImpresion::Impresos({"HP", "", 1});
        AvisoImpresion::Impresos({"HP", "", 0, "impresora 'HP', no acepta trabajos"});
        suma.Decir();
    }
    EXPECT_EQ(
        barra.last(),
        "Se imprimió 1 comprobante en la impresora HP. No se imprimió: impresora 'HP', no acepta trabajos.");
    // The bar's function holds a reference to the local list, so it must be taken out before the
    // test returns; a later print would otherwise write to a destroyed list.
    mMainTramvale::EstablecerBarraEstado(nullptr);
}

TEST(AvisoImpresion, ARunsPrintsAreToldOnceTogether) {
    QStringList barra;
    // The panel number goes in front of the text, so the comparisons below also fix the panel, 1.
    mMainTramvale::EstablecerBarraEstado(
        [&](int panel, const QString &texto) { barra << QString::number(panel) + QLatin1Char(':') + texto; });
    // With no Suma alive, a print is told at once.
    AvisoImpresion::Impresos({"HP", "", 1});
    EXPECT_EQ(barra, QStringList{"1:Se imprimió 1 comprobante en la impresora HP."});
    barra.clear();
    {
        AvisoImpresion::Suma suma;
        // Prints to the same place merge into one count, 1 + 1 + 0 = 2, with the empty run adding
        // no words.
        AvisoImpresion::Impresos({"PDF", "/srv/C", 1});
        AvisoImpresion::Impresos({"PDF", "/srv/C", 1});
        AvisoImpresion::Impresos({"PDF", "/srv/C", 0});
        EXPECT_TRUE(barra.isEmpty()) << "told once, at the end";
        suma.Decir();
    }
    // Comparing the whole list, not its last entry, also proves that a single message was sent.
    EXPECT_EQ(barra, QStringList{"1:Se guardaron 2 comprobantes en PDF en la carpeta /srv/C."});
    barra.clear();
    // Nothing printed says nothing: what the bar said stays.
    AvisoImpresion::Impresos({"HP", "", 0});
    EXPECT_TRUE(barra.isEmpty());
    mMainTramvale::EstablecerBarraEstado(nullptr);
}

}  // namespace
