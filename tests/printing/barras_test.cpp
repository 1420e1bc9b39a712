/*
 * Checks the digits behind the printed bar codes against fixed tables: Interleaved 2 of 5 bars,
 * two different check digits, voucher type codes, and fixed-width dates and amounts. The bars are
 * tested twice, against literal strings and by reading them back with the encoder's own digit
 * patterns; the literals are what pin those patterns down. Several functions change the text they
 * receive, so the tests pass a named copy and then look at it too.
 */
#include "platform/runtime/ErrorState.h"
#include "printing/CodigoBarrasCAE.h"
#include "printing/basInterleaved2Of5.h"

#include <gtest/gtest.h>

using namespace basInterleaved2Of5;

namespace {

struct CasoI2de5 {
    const char *texto;
    bool conDigito;
    const char *textoLuego;  // the caller's text after the call
    // Bars are 0 narrow and 1 wide, spaces 2 narrow and 3 wide, between the start 0202 and the
    // stop 120.
    const char *barras;
};

// In "12", the 1 gives the bars 10001 and the 2 the spaces 23223, woven into 1203020213. With a
// check digit, "123" sums 3*1 + 2 + 3*3 = 14 and gains a 6. Outer blanks are trimmed from the
// caller's text, and empty text leaves just start and stop.
const CasoI2de5 kCasosI2de5[] = {
    {"12", false, "12", "02021203020213120"},
    {" 12 ", false, "12", "02021203020213120"},
    {"123", false, "123", "02021203020213120"},
    {"123", true, "1236", "020212030202131213030202120"},
    {"", false, "", "0202120"},
    {"0", true, "00", "02020202131302120"},
    {"90", false, "90", "02020212031302120"},
};

class I2de5 : public ::testing::TestWithParam<CasoI2de5> {};

TEST_P(I2de5, LosDigitosSeVuelvenBarrasYEspaciosIntercalados) {
    const CasoI2de5 &c = GetParam();
    QString texto = QString::fromLatin1(c.texto);
    EXPECT_EQ(CodificarI2de5(texto, c.conDigito).toStdString(), c.barras);
    EXPECT_EQ(texto.toStdString(), c.textoLuego);
}

INSTANTIATE_TEST_SUITE_P(Tabla, I2de5, ::testing::ValuesIn(kCasosI2de5));

// Reads the bars back: every pair of digits must come out of its own bars and spaces.
QString decodificar(const QString &barras) {
    const auto digito = [](const QString &patron) {
        // Searches the encoder's patterns backwards; a pattern of no digit yields "?", which
        // cannot match the expected digits.
        for (int d = 0; d <= 9; ++d)
            if (PatronDigitoI2de5(d) == patron) return QString::number(d);
        return QStringLiteral("?");
    };
    QString digitos;
    // Skips the 4 characters of the start and stops before the 3 of the stop; each pair takes 10.
    // The 17 characters of "12" give one turn, at i = 4.
    for (qsizetype i = 4; i + 10 <= barras.size() - 3; i += 10) {
        QString barra, espacio;
        for (int j = 0; j < 5; ++j) {
            barra += barras.at(i + 2 * j);
            // A wide space becomes 1, so the same pattern table serves bars and spaces.
            espacio += barras.at(i + 2 * j + 1) == QLatin1Char('3') ? QLatin1Char('1') : QLatin1Char('0');
        }
        digitos += digito(barra) + digito(espacio);
    }
    return digitos;
}

TEST(I2de5Patrones, CadaParDeDigitosSeLeeDeVueltaDeSusBarras) {
    // Two wide elements out of five in each digit.
    for (int d = 0; d <= 9; ++d) EXPECT_EQ(PatronDigitoI2de5(d).count(QLatin1Char('1')), 2) << d;
    EXPECT_TRUE(PatronDigitoI2de5(-1).isEmpty());
    EXPECT_TRUE(PatronDigitoI2de5(10).isEmpty());
    QString todos;
    // Padded to two places, 7 becomes "07"; the 100 pairs put every digit in both the bar and the
    // space position.
    for (int par = 0; par < 100; ++par) todos += QString::number(par).rightJustified(2, QLatin1Char('0'));
    QString texto = todos;
    const QString barras = CodificarI2de5(texto, false);
    EXPECT_TRUE(barras.startsWith(QStringLiteral("0202")));
    EXPECT_TRUE(barras.endsWith(QStringLiteral("120")));
    EXPECT_EQ(decodificar(barras), todos);
}

TEST(I2de5Patrones, UnCaracterQueNoEsDigitoEsUnError) {
    // Blanks are accepted around the digits but not between them.
    for (const char *malo : {"1a", "1 2", "12-3"}) {
        QString texto = QString::fromLatin1(malo);
        EXPECT_THROW(CodificarI2de5(texto, false), platform::VbError) << malo;
    }
}

struct CasoDigito {
    const char *texto;
    const char *digito;
};

TEST(DigitoPagoFacil, PrimerDigitoMasLosSiguientesPesadosPorTresCincoSieteNueveMitadModuloDiez) {
    // For "1234", 1 + 2*3 + 3*5 + 4*7 = 50, half is 25 and the digit 5. The half is cut, so 9
    // gives 4, and after 9 the weights start again at 3, as "123456789" shows: 285, 142, 2.
    const CasoDigito casos[] = {
        {"1234", "5"}, {" 1234 ", "5"}, {"0", "0"},         {"9", "4"},
        {"19", "4"},   {"11111", "2"},  {"123456789", "2"}, {"99999", "2"},
    };
    for (const auto &c : casos) {
        QString texto = QString::fromLatin1(c.texto);
        EXPECT_EQ(DigitoVerificadorPagoFacil(texto).toStdString(), c.digito) << c.texto;
        EXPECT_EQ(texto, QString::fromLatin1(c.texto).trimmed());
    }
    QString conBlanco = QStringLiteral("1 2");
    EXPECT_THROW(DigitoVerificadorPagoFacil(conBlanco), platform::VbError);
}

TEST(DigitoModulo10, TresVecesLasPosicionesImparesMasLasParesCompletadoADiez) {
    // "12" sums 3*1 + 2 = 5 and needs 5 to reach ten. A letter adds nothing yet keeps its
    // position: in "a1" the 1 is second, weighs one and gives 9.
    const CasoDigito casos[] = {
        {"0123456789", "5"}, {"", "0"}, {"1", "7"}, {"12", "5"}, {"a1", "9"}, {"5", "5"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(
            CodigoBarrasCAE::ObtenerDigitoVerificadorModulo10(QString::fromLatin1(c.texto)).toStdString(),
            c.digito)
            << c.texto;
}

TEST(TipoComprobanteCAE, PorTipoYLetraConLaCComparadaEnMayusculasYLosGruposExactos) {
    // The letter is trimmed, but only C is accepted in lower case: "c" gives 11 and "a" gives 0,
    // the answer for any pair here without a code.
    const struct {
        int tipo;
        const char *letra;
        int codigo;
    } casos[] = {
        {1, "A", 1},    {2, "A", 2},  {3, "A", 3},  {1, "M", 51}, {2, "M", 52}, {3, "M", 53},
        {1, "E", 19},   {2, "E", 20}, {3, "E", 21}, {6, "E", 0},  {1, "B", 6},  {2, "B", 7},
        {3, "B", 8},    {1, "T", 6},  {1, "C", 11}, {2, "C", 12}, {3, "C", 13}, {1, "c", 11},
        {1, " C ", 11}, {1, "a", 0},  {1, "X", 0},  {6, "A", 0},  {7, "B", 0},  {0, "A", 0},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CodigoBarrasCAE::CodigoTipoComprobante(c.tipo, QString::fromLatin1(c.letra)), c.codigo)
            << c.tipo << " " << c.letra;
}

TEST(FechasPagoFacil, AnioDeDosCifrasYDiaDelAnio) {
    // The day is padded to three figures: 1 March is 060 in 2023 and 061 in the leap year 2024.
    const struct {
        QDate fecha;
        const char *juliana;
    } casos[] = {
        {{2024, 12, 31}, "24366"}, {{2023, 3, 1}, "23060"}, {{2025, 2, 5}, "25036"},
        {{2000, 1, 1}, "00001"},   {{2024, 3, 1}, "24061"},
    };
    for (const auto &c : casos) EXPECT_EQ(FechaJuliana(c.fecha).toStdString(), c.juliana) << c.juliana;
    // The difference is signed, second date minus first.
    EXPECT_EQ(DiasEntreFechas(QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(2026, 1, 16), QTime())),
              15);
    EXPECT_EQ(DiasEntreFechas(QDateTime(QDate(2026, 1, 16), QTime()), QDateTime(QDate(2026, 1, 1), QTime())),
              -15);
}

TEST(ImportesPagoFacil, ParteEnteraYDecimalesCortadosNuncaRedondeados) {
    using platform::Currency;
    EXPECT_EQ(ImporteAnchoFijo(Currency(1119), 6, 2), QStringLiteral("00111900"));
    EXPECT_EQ(ImporteAnchoFijo(Currency::fromDouble(1230.9), 6, 2), QStringLiteral("00123090"));
    // Rounding would give 35 cents; cutting keeps 34.
    EXPECT_EQ(ImporteAnchoFijo(Currency::fromDouble(12.3456), 4, 2), QStringLiteral("001234"));
    EXPECT_EQ(ImporteAnchoFijo(Currency(1234567), 6, 2), QStringLiteral("12345600"));
    EXPECT_EQ(ImporteAnchoFijo(Currency(0), 6, 2), QStringLiteral("00000000"));
    // With 10, the result is a tenth of the amount: 1119 gives 111.90, written 0111 and 90.
    EXPECT_EQ(ImporteAnchoFijo2(Currency(1000), 10, 4, 2), QStringLiteral("010000"));
    EXPECT_EQ(ImporteAnchoFijo2(Currency(1119), 10, 4, 2), QStringLiteral("011190"));
}

}  // namespace
