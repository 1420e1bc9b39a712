#include "platform/printer/FamiliasImpresas.h"
#include "platform/printer/MedidaTexto.h"
#include "support/ConfiguracionFuentes.h"
#include "support/CopiasSimultaneas.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>

using namespace platform::printer;

namespace {

Fuente fuente(const char *nombre, bool negrita = false) {
    Fuente f;
    f.nombre = QString::fromUtf8(nombre);
    f.tamano = 10;
    f.negrita = negrita;
    return f;
}

QString familiaCargada(const Fuente &f) {
    return QFontInfo(MedidaTexto::fuenteQt(f)).family();
}

// The lines the families give the activity log while the test lives; none go to the log after it.
class AvisosRegistrados {
public:
    AvisosRegistrados() {
        FamiliasImpresas::establecerAviso([this](const QString &texto) { lineas << texto; });
    }
    ~AvisosRegistrados() { FamiliasImpresas::establecerAviso({}); }
    AvisosRegistrados(const AvisosRegistrados &) = delete;
    AvisosRegistrados &operator=(const AvisosRegistrados &) = delete;

    QStringList lineas;
};

// The widths and line heights of the fonts the layouts were drawn with, in 2048ths of the size:
// at 10 points (200 twips), a digit and a line of the printed page take exactly this much room.
TEST(FamiliasImpresas, EachWindowsFontIsDrawnByItsFamilyWithTheFontsOwnMetrics) {
    const struct {
        const char *nombre;
        bool negrita;
        const char *familia;
        int digito, m, linea;  // advance of "0" and of "M", ascent + descent
    } casos[] = {
        {"Courier New", false, "Liberation Mono", 1229, 1229, 1705 + 615},
        {"Courier New", true, "Liberation Mono", 1229, 1229, 1705 + 615},
        {"  courier new ", false, "Liberation Mono", 1229, 1229, 1705 + 615},
        {"Arial", false, "Liberation Sans", 1139, 1706, 1854 + 434},
        {"ARIAL", true, "Liberation Sans", 1139, 1706, 1854 + 434},
        {"MS Sans Serif", false, "Liberation Sans", 1139, 1706, 1854 + 434},
        {"Times New Roman", false, "Liberation Serif", 1024, 1821, 1825 + 443},
        {"Times New Roman", true, "Liberation Serif", 1024, 1933, 1825 + 443},
    };
    for (const auto &c : casos) {
        const Fuente f = fuente(c.nombre, c.negrita);
        EXPECT_EQ(familiaCargada(f), QLatin1String(c.familia)) << c.nombre;
        EXPECT_NEAR(MedidaTexto::ancho(f, QStringLiteral("0")), c.digito * 200.0 / 2048, 0.05) << c.nombre;
        EXPECT_NEAR(MedidaTexto::ancho(f, QStringLiteral("M")), c.m * 200.0 / 2048, 0.05) << c.nombre;
        EXPECT_NEAR(MedidaTexto::alto(f), c.linea * 200.0 / 2048, 0.05) << c.nombre;
    }
    EXPECT_EQ(familiaCargada(fuente("Tahoma")), "DejaVu Sans Condensed");
    EXPECT_EQ(familiaCargada(fuente("Tahoma", true)), "DejaVu Sans Condensed");
}

TEST(FamiliasImpresas, AnUnknownNameIsDrawnWithTheFallbackAndSaidOnce) {
    AvisosRegistrados avisos;
    const Fuente rara = fuente("Fuente Rara de Prueba");
    EXPECT_EQ(familiaCargada(rara), FamiliasImpresas::kFamiliaSustituta);
    EXPECT_DOUBLE_EQ(MedidaTexto::ancho(rara, QStringLiteral("Total: 31.000,00")),
                     MedidaTexto::ancho(fuente("Arial"), QStringLiteral("Total: 31.000,00")));
    MedidaTexto::ancho(fuente(" fuente rara de prueba"), QStringLiteral("x"));
    EXPECT_EQ(avisos.lineas,
              (QStringList{"La fuente \"Fuente Rara de Prueba\" no se conoce para imprimir: se "
                           "imprime con Liberation Sans"}));
    MedidaTexto::ancho(fuente("Courier New"), QStringLiteral("x"));
    EXPECT_EQ(avisos.lineas.size(), 1) << "a known name is no news";
}

// A style's list of names, as a page gives them, takes the first known one.
TEST(FamiliasImpresas, OfAListOfNamesTheFirstKnownOneDraws) {
    AvisosRegistrados avisos;
    const struct {
        QStringList nombres;
        const char *familia;
    } casos[] = {
        {{"Verdana", "Arial", "sans-serif"}, "Liberation Sans"},
        {{"Courier New", "courier"}, "Liberation Mono"},
        {{"monospace"}, "Liberation Mono"},
        {{"Otra Rara", "serif"}, "Liberation Serif"},
        {{"Georgia de Prueba"}, "Liberation Sans"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(FamiliasImpresas::familia(c.nombres), c.familia) << c.nombres.first().toStdString();
    EXPECT_EQ(avisos.lineas.size(), 1) << "only a list without a known name is said";
}

// The child of the test below: measures Courier New twice and writes what the log was told.
TEST(FamiliasImpresasHijo, DISABLED_MideSinLaFamiliaInstalada) {
    const QString salida = qEnvironmentVariable("TRAMVALE_AVISOS_FUENTES");
    if (salida.isEmpty()) GTEST_SKIP() << "solo como proceso hijo";
    AvisosRegistrados avisos;
    for (int vez = 0; vez < 2; ++vez) MedidaTexto::ancho(fuente("Courier New"), QStringLiteral("0001"));
    QFile f(salida);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(avisos.lineas.join(QLatin1Char('\n')).toUtf8());
}

// A machine without the family still prints, with whatever its font configuration offers, and the
// activity log says once which family is missing.
TEST(FamiliasImpresas, AFamilyThatIsNotInstalledIsSaidOnce) {
    testsupport::TempDir dir;
    const QString configuracion = testsupport::configuracionDeFuentes(
        dir.path(),
        QStringLiteral("  <selectfont><rejectfont><pattern><patelt name=\"family\"><string>"
                       "Liberation Mono</string></patelt></pattern></rejectfont></selectfont>\n"));
    const QString salida = dir.file(QStringLiteral("avisos.txt"));
    const auto codigos = testsupport::correrCopiasAlMismoTiempo(
        QStringLiteral("FamiliasImpresasHijo.DISABLED_MideSinLaFamiliaInstalada"), 1,
        {{QStringLiteral("FONTCONFIG_FILE"), configuracion},
         {QStringLiteral("TRAMVALE_AVISOS_FUENTES"), salida}});
    ASSERT_EQ(codigos, std::vector<int>{0});
    QFile f(salida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(
        QString::fromUtf8(f.readAll()),
        "La fuente Liberation Mono no está instalada (la instala scripts/setup): lo impreso en \"Courier "
        "New\" puede quedar corrido");
}

}  // namespace
