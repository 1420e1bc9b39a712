// What a print put where, as the status bar tells it: the count and the printer or the PDF folder,
// and a generation run's vouchers, printed one run each, told together once.
#include "common/mMainTramvaleInterfaz.h"
#include "printing/AvisoImpresion.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

using AvisoImpresion::Destino;

TEST(AvisoImpresion, SaysHowManyAndWhere) {
    const struct {
        std::vector<Destino> destinos;
        const char *texto;
    } casos[] = {
        {{{"PDF", "/srv/Comprobantes", 1}},
         "Se guardó 1 comprobante en PDF en la carpeta /srv/Comprobantes."},
        {{{"PDF", "/srv/Comprobantes", 3}},
         "Se guardaron 3 comprobantes en PDF en la carpeta /srv/Comprobantes."},
        {{{"HP LaserJet", "", 1}}, "Se imprimió 1 comprobante en la impresora HP LaserJet."},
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

TEST(AvisoImpresion, ARunsPrintsAreToldOnceTogether) {
    QStringList barra;
    mMainTramvale::EstablecerBarraEstado(
        [&](int panel, const QString &texto) { barra << QString::number(panel) + QLatin1Char(':') + texto; });
    AvisoImpresion::Impresos({"HP", "", 1});
    EXPECT_EQ(barra, QStringList{"1:Se imprimió 1 comprobante en la impresora HP."});
    barra.clear();
    {
        AvisoImpresion::Suma suma;
        AvisoImpresion::Impresos({"PDF", "/srv/C", 1});
        AvisoImpresion::Impresos({"PDF", "/srv/C", 1});
        AvisoImpresion::Impresos({"PDF", "/srv/C", 0});
        EXPECT_TRUE(barra.isEmpty()) << "told once, at the end";
        suma.Decir();
    }
    EXPECT_EQ(barra, QStringList{"1:Se guardaron 2 comprobantes en PDF en la carpeta /srv/C."});
    barra.clear();
    // Nothing printed says nothing: what the bar said stays.
    AvisoImpresion::Impresos({"HP", "", 0});
    EXPECT_TRUE(barra.isEmpty());
    mMainTramvale::EstablecerBarraEstado(nullptr);
}

}  // namespace
