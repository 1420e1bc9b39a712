/*
 * Prints demo vouchers through CorridaImpresion on recording printers and compares the lines they
 * log with the expected text, and also checks on its own the arithmetic behind VAT shares, bar
 * codes and text wrapping. A test changes the database or the ini keys, builds its print
 * parameters, prints, and then reads the log of impresoras and the messages held in dialogos. Both
 * of those grow during a test, so a loop takes the count before each print and looks only at what
 * came after it. The branch has to be chosen before the parameters are built, because they carry a
 * copy of its filter.
 */
#include "ImpresionFixture.h"

#include "platform/runtime/Format.h"
#include "printing/CamposImpresion.h"
#include "printing/CodigoBarrasCAE.h"
#include "printing/CorridaImpresion.h"
#include "printing/DesgloseIVA.h"
#include "printing/ImportesImpresos.h"
#include "printing/basInterleaved2Of5.h"
#include "session/mMainTramvaleIni.h"
#include "support/Golden.h"
#include "vouchers/TotalesComprobante.h"

#include <QImage>
#include <QRegularExpression>

using namespace impresiontest;
using platform::Currency;

namespace {

// The filter text in enSantaFe spells out the same 3, so the two have to change together.
constexpr int kSantaFe = 3;

// Fixture for printing one voucher at a time and reading back what came out. It starts with the
// filter of branch 2; enSantaFe moves it to branch 3.
class Grupos : public ImpresionTest {
protected:
    // Moves both the session and the filter, since the print takes one from sesion and the other
    // from its parameters. Parameters built by automatico before this call still hold the filter
    // of branch 2.
    void enSantaFe() {
        sesion.SucursalActual = kSantaFe;
        sesion.ArmarFiltroEmpresaSucursal();
        filtro = QStringLiteral(" Empresa = 1  AND Sucursal = 3 ");
    }
    // Parameters for one copy of a single voucher, found by letter and number. A test that needs
    // another setting, such as electronica, changes the result before it prints.
    ParametrosImpresion automatico(const QString &letra, int numero) {
        ParametrosImpresion p;
        p.automatico = true;
        p.impresora = kEpson;
        p.letra = letra;
        p.nroInterno = nroInterno(letra, numero);
        p.cantidadCopias = QStringLiteral("1");
        p.filtroEmpresaSucursal = filtro;
        return p;
    }
    // Printed again and again, the voucher is made unprinted before each print.
    QStringList imprimir(const ParametrosImpresion &p) {
        ejecutar(
            QStringLiteral("UPDATE Facturas SET YaSeImprimio = 'N' WHERE NroInterno = %1").arg(p.nroInterno));
        CorridaImpresion().Ejecutar(p);
        // The log holds the earlier prints of the test too, not only this one. A caller that
        // prints more than once has to cut it at the count it took beforehand.
        return impresoras.registro();
    }
    // The texts printed, without positions and fonts.
    QStringList textos() const {
        QStringList t;
        // The first .* is greedy and runs to the last opening quote, so of a line with several
        // quoted parts only the final one, the printed text, is captured. Lines of other kinds,
        // such as images, do not match and are left out.
        static const QRegularExpression texto(QStringLiteral("^texto .* \"(.*)\"$"));
        for (const QString &l : impresoras.registro()) {
            const auto m = texto.match(l);
            if (m.hasMatch()) t << m.captured(1);
        }
        return t;
    }

    // Stays in step with the branch of the session: enSantaFe replaces it, and automatico copies
    // it into the parameters of each print.
    QString filtro = QStringLiteral(" Empresa = 1  AND Sucursal = 2 ");
};

// The shares are in proportion to each slot's VAT and must add up to the total exactly. In the
// third case 0,04 is split by 5, 1, 1 and 1: the three small shares of 0,005 become 0,01 each, and
// the largest, 0,025 before rounding, is left with 0,04 - 0,03 = 0,01. A total of zero leaves zero
// in both slots.
TEST_F(Grupos, ElIvaSeRepartePorAlicuotaAlCentavoYElCentavoQueSobraVaALaMayor) {
    const struct {
        std::vector<std::pair<double, double>> alicuotasYBases;  // rate, VAT before the discount
        double total;
        std::vector<double> esperado;
    } casos[] = {
        // Three thirds of 100: 33,33 each and the cent left over to the largest (the first of equals).
        {{{21, 10}, {10.5, 10}, {27, 10}}, 100, {33.34, 33.33, 33.33}},
        // 95 % of 210 and of 21: 199,50 and 19,95.
        {{{21, 210}, {10.5, 21}}, 219.45, {199.5, 19.95}},
        // Shares that round up together give a cent back from the largest.
        {{{21, 5}, {10.5, 1}, {27, 1}, {5, 1}}, 0.04, {0.01, 0.01, 0.01, 0.01}},
        {{{21, 300}, {10.5, 1}}, 0, {0, 0}},
    };
    for (const auto &c : casos) {
        // The braces zero the whole table, so the slots after the ones filled below have a zero
        // rate, which the last check of the loop reads.
        TablaIVA tabla{};
        for (std::size_t i = 0; i < c.alicuotasYBases.size(); ++i)
            tabla[i] = {Currency::fromDouble(c.alicuotasYBases[i].first),
                        Currency::fromDouble(c.alicuotasYBases[i].second)};
        // Works in place: monto goes in as the VAT before the discount and comes out as that
        // rate's share of the total.
        importesimpresos::Repartir(tabla, Currency::fromDouble(c.total));
        Currency suma;
        for (std::size_t i = 0; i < c.esperado.size(); ++i) {
            EXPECT_EQ(tabla[i].monto.toDouble(), c.esperado[i]) << c.total << " slot " << i;
            suma += tabla[i].monto;
        }
        EXPECT_EQ(suma.toDouble(), c.total);
        // The slot after the last one used must still have no rate, so the split has added no
        // entry of its own.
        EXPECT_TRUE(tabla[c.esperado.size()].alicuota.isZero());
    }
}

TEST_F(Grupos, CadaLineaDelDesgloseLlevaLaAlicuotaYElImporteAlineadosALaDerecha) {
    EXPECT_EQ(DesgloseIVA::LineaDesglose(Currency(21), Currency::fromDouble(1234.5)),
              QStringLiteral("IVA  21,00      1.234,50"));
    EXPECT_EQ(DesgloseIVA::LineaDesglose(Currency::fromDouble(10.5), Currency(21)),
              QStringLiteral("IVA  10,50         21,00"));
    EXPECT_EQ(DesgloseIVA::LineaDesglose(Currency(100), Currency(1000000000)),
              QStringLiteral("IVA 100,00 1.000.000.000"));
}

// For tests whose result depends on the lines of the voucher: they put their own amounts and rates
// in place of the demo's and then print.
class GruposLineas : public Grupos {
protected:
    // Replaces the voucher's lines by lines of product 1 with these amounts and rates.
    void lineas(int nroInterno, const std::vector<std::pair<double, double>> &importesYAlicuotas) {
        // The old lines go first, so a test can call this again for the same voucher without
        // adding to the lines of its previous case.
        ejecutar(QStringLiteral("DELETE FROM Facturas_Articulos WHERE NroInterno = %1").arg(nroInterno));
        // With quantity 1 and no discount the price equals the amount, so %2 stands in both places
        // and one arg fills them. arg writes a double with six significant digits: 12345.67 would
        // reach the table as 12345.7, so amounts here have to stay short.
        for (const auto &[importe, alicuota] : importesYAlicuotas)
            ejecutar(QStringLiteral(
                         "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Detalle, "
                         "Cantidad, PRECIO, Descuento, Importe, Alic_IVA) VALUES (%1, 1, 0, 'Yerba', 1, %2, "
                         "0, %2, %3)")
                         .arg(nroInterno)
                         .arg(importe)
                         .arg(alicuota));
    }
    // The digit after the blanks tells a breakdown line, "IVA  21,00 ...", from the total, "IVA:
    // 319,20", which has a colon there. It reads the log of the whole test, so it suits tests that
    // print once.
    QStringList lineasDesglose() const {
        return textos().filter(QRegularExpression(QStringLiteral("^IVA +\\d")));
    }
};

// The two lines at 21 share one breakdown line: 1000 + 500 = 1500, less 10 % and plus 5 % is 1425,
// and 21 % of that is 299,25. The line at 10,5 goes from 200 to 190 and gives 19,95.
TEST_F(GruposLineas, ElDesgloseImpresoLlevaElIvaDeCadaAlicuotaTrasDescuentoYRecargo) {
    const int nro = nroInterno(QStringLiteral("A"), 123);
    lineas(nro, {{1000, 21}, {200, 10.5}, {500, 21}});
    // The amounts agree with the percentages: the lines add up to 1700, of which 10 % is 170 and 5
    // % is 85.
    ejecutar(QStringLiteral("UPDATE Facturas SET DescuentoPorc = 10, RecargoPorc = 5, DescuentoTotal = '10', "
                            "DescuentoMonto = 170, RecargoMonto = 85 WHERE NroInterno = %1")
                 .arg(nro));
    // Lines and header were written straight into the tables, so the totals are stored anew before
    // the print that shows them.
    ASSERT_TRUE(vouchers::GrabarTotales(nro));
    imprimir(automatico(QStringLiteral("A"), 123));
    EXPECT_EQ(lineasDesglose(), (QStringList{"IVA  21,00        299,25", "IVA  10,50         19,95"}));
    // The lines' VAT after the header discount less the surcharge: 950 at 21, 190 at 10,5, 475 at 21.
    EXPECT_TRUE(textos().contains(QStringLiteral("IVA: 319,20"))) << textos().join(" | ").toStdString();
}

// MaxLenght sets the length and Extra what happens to a longer text: with 0 it wraps, with 102 it
// is cut to one piece. A length of 0 means no limit when Extra is 0, but with 102 nothing of the
// description is printed. Three wrapped pieces move the second line from 4970 to 5690; a
// description in one piece moves nothing.
TEST_F(GruposLineas, LaDescripcionLargaSeCortaOSeReparteEnRenglonesYLasLineasSiguientesBajan) {
    const QString larga = QStringLiteral("ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJKLMNO");  // 45
    const QString conBlancos = QStringLiteral("Aceite de oliva virgen extra prensado en frío");
    const struct {
        // A reference to one of the two strings above, which therefore have to outlive the table.
        const QString &detalle;
        int maximo, extra;
        QStringList piezas;
        int ySegundaLinea;  // 4250 + heading and two lines of 240, plus 240 per wrapped piece
    } casos[] = {
        {larga, 20, 0, {"ABCDEFGHIJABCDEFGHIJ", "ABCDEFGHIJABCDEFGHIJ", "KLMNO"}, 4250 + 720 + 3 * 240},
        {larga, 20, 102, {"ABCDEFGHIJABCDEFGHIJ"}, 4250 + 720},
        {larga, 0, 102, {}, 4250 + 720},
        {larga, 0, 0, {larga}, 4250 + 720},
        {larga, 50, 0, {larga}, 4250 + 720},
        // Words stay whole: each piece ends at the last blank that keeps it within the length.
        {conBlancos, 20, 0, {"Aceite de oliva", "virgen extra", "prensado en frío"}, 4250 + 720 + 3 * 240},
    };
    const int nro = nroInterno(QStringLiteral("A"), 123);
    lineas(nro, {{100, 21}, {200, 21}});
    for (const auto &c : casos) {
        // Joins both settings in one number for the trace: length 20 with Extra 102 shows as
        // 20102.
        SCOPED_TRACE(c.detalle.toStdString() + " " + std::to_string(c.maximo * 1000 + c.extra));
        // The amount picks the first of the two lines. The second, of 200, keeps the text "Yerba"
        // and shows where the lines that follow land.
        ejecutar(QStringLiteral(
                     "UPDATE Facturas_Articulos SET Detalle = '%1' WHERE NroInterno = %2 AND Importe = 100")
                     .arg(c.detalle)
                     .arg(nro));
        // In this table NroInterno is the number of the layout, 26, and not that of the voucher,
        // which is in nro.
        ejecutar(QStringLiteral("UPDATE ComprobantesItems SET MaxLenght = %1, Extra = %2 WHERE Descripcion = "
                                "'DESCRIPCION' AND NroInterno = 26")
                     .arg(c.maximo)
                     .arg(c.extra));
        const auto antes = impresoras.registro().size();
        imprimir(automatico(QStringLiteral("A"), 123));
        const QStringList nuevas = impresoras.registro().mid(antes);
        QStringList piezas;
        // The descriptions are printed at x 2400. Without the heading and the "Yerba" of the
        // second line, what remains there are the pieces of the long text, in the order they were
        // printed.
        for (const QString &l : nuevas.filter(QRegularExpression(QStringLiteral("^texto 2400,"))))
            if (!l.contains(QStringLiteral("Descripción")) && !l.contains(QStringLiteral("Yerba")))
                piezas << l.section(QLatin1Char('"'), 3, 3);
        EXPECT_EQ(piezas, c.piezas);
        // The second line is found by its column at x 700. The blank after the height keeps 4970
        // from matching a longer number that begins with the same digits.
        EXPECT_EQ(nuevas.filter(QStringLiteral("texto 700,%1 ").arg(c.ySegundaLinea)).size(), 1)
            << nuevas.join('\n').toStdString();
    }
}

// "Aceite de oliva" has 15 characters and " virgen" would make 22, so the first piece ends there;
// "prensado en frío 500" has exactly 20 and still fits. The blank at a break belongs to neither
// piece. A word longer than the limit is cut at the limit, and a limit of 0 leaves the text whole.
TEST(Renglones, UnTextoLargoSeParteEnElUltimoBlancoQueEntraYUnaPalabraMasLargaSeCorta) {
    const struct {
        const char *texto;
        int largo;
        QStringList esperados;
    } casos[] = {
        {"Aceite de oliva virgen extra prensado en frío 500 ml",
         20,
         {"Aceite de oliva", "virgen extra", "prensado en frío 500", "ml"}},
        {"abcde fghij", 5, {"abcde", "fghij"}},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", 10, {"ABCDEFGHIJ", "KLMNOPQRST", "UVWXY"}},
        {"Yerba mate ABCDEFGHIJKLMNOP", 10, {"Yerba mate", "ABCDEFGHIJ", "KLMNOP"}},
        {"corto", 10, {"corto"}},
        {"sin límite de largo", 0, {"sin límite de largo"}},
    };
    // Decoded from UTF-8 first, because lengths count characters: the í of "frío" is one character
    // but two bytes, and counted in bytes the piece that fits in 20 would be too long.
    for (const auto &c : casos)
        EXPECT_EQ(campos::renglones(QString::fromUtf8(c.texto), c.largo), c.esperados) << c.texto;
}

TEST_F(GruposLineas, UnaAlicuotaQueNoEntraEnLaTablaSeAvisaUnaVezYLasOtrasSeImprimen) {
    const int nro = nroInterno(QStringLiteral("A"), 123);
    std::vector<std::pair<double, double>> muchas;
    // Rates 1, 2 and so on up to one more than the table has slots for: with 20 slots, rate 21 is
    // the one left over and named in the message.
    for (int i = 1; i <= kEntradasTablaIVA + 1; ++i) muchas.push_back({100, i});
    lineas(nro, muchas);
    ejecutar(
        QStringLiteral("UPDATE ComprobantesItems SET X = 300, Y = 300 WHERE Descripcion = 'DESGLOSE_IVA'"));
    imprimir(automatico(QStringLiteral("A"), 123));
    // Stops the test if the count is wrong, as the next check reads the first message. A single
    // message also shows that the notice is not repeated within the print.
    ASSERT_EQ(dialogos.shown().size(), 1u) << dialogos.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogos.shown()[0].text,
              QStringLiteral("El comprobante tiene más de 20 alícuotas de IVA: el IVA de "
                             "la alícuota 21 no figura en el desglose de IVA."));
    // The rate left out costs no other its place: the breakdown still fills the whole table.
    EXPECT_EQ(lineasDesglose().size(), kEntradasTablaIVA);
}

// The printed rate comes from the lines and not from the header. Lines at 0 do not count as
// another rate, so 27 with 0 prints 27,00, while 21 with 10,5 leaves only the label, without its
// closing blank.
TEST_F(GruposLineas, LaAlicuotaImpresaEsLaDeLasLineasYQuedaVaciaConVariasAlicuotas) {
    const struct {
        std::vector<std::pair<double, double>> lineas;
        const char *alicuota;
    } casos[] = {
        {{{100, 21}, {50, 21}}, "Alícuota IVA: 21,00"},
        {{{100, 10.5}}, "Alícuota IVA: 10,50"},
        {{{100, 27}, {100, 0}}, "Alícuota IVA: 27,00"},
        {{{100, 21}, {100, 10.5}}, "Alícuota IVA:"},
    };
    const int nro = nroInterno(QStringLiteral("A"), 123);
    ejecutar(QStringLiteral(
        "INSERT INTO ComprobantesItems (NroInterno, Empresa, Sucursal, [Index], Descripcion, X, Y, "
        "Visible, FontName, FontSize, FontBold, FontItalic, FontStrikethru, FontUnderline, Extra, "
        "Etiqueta, CopiaCampo, Decimales, MaxLenght) VALUES (26, 1, 2, 9001, 'IVAINSC_PORC', "
        "8500, 14700, TRUE, 'Courier New', 9, FALSE, FALSE, FALSE, FALSE, 0, 'Alícuota IVA: ', "
        "1, 0, 0)"));
    for (const auto &c : casos) {
        lineas(nro, c.lineas);
        // Counted in texts, since the cut below is made on textos. The count of registro would be
        // too large, as it includes lines that are not text.
        const auto antes = textos().size();
        imprimir(automatico(QStringLiteral("A"), 123));
        const QStringList impresos = textos().mid(antes);
        EXPECT_EQ(impresos.filter(QStringLiteral("Alícuota IVA")),
                  QStringList{QString::fromUtf8(c.alicuota)});
    }
}

TEST_F(Grupos, UnNombreOUnCorreoNulosSeImprimenVacios) {
    ejecutar(QStringLiteral("UPDATE Clientes SET Nombre = NULL, Mail = NULL WHERE IdCliente = 1"));
    ejecutar(
        QStringLiteral("INSERT INTO ComprobantesItems (NroInterno, Empresa, Sucursal, [Index], Descripcion, "
                       "X, Y, Visible, FontName, "
                       "FontSize, FontBold, FontItalic, FontStrikethru, FontUnderline, Extra, Etiqueta, "
                       "CopiaCampo, Decimales, "
                       "MaxLenght) VALUES (26, 1, 2, 9001, 'CLIENTE_EMAIL', 6000, 2400, TRUE, 'Courier New', "
                       "10, FALSE, FALSE, FALSE, "
                       "FALSE, 0, 'Correo: ', 1, 0, 0)"));
    imprimir(automatico(QStringLiteral("A"), 123));
    const QStringList t = textos();
    // contains compares whole entries, so the label must be all that was printed; a name or an
    // address after it would fail the check.
    EXPECT_TRUE(t.contains(QStringLiteral("Señor(es):"))) << t.join(" | ").toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Correo:"))) << t.join(" | ").toStdString();
}

// Two conditions have to meet: the print was asked for as electronic, and the column holds an
// actual CAE. A word such as FACTELEC or ESPERA in its place, or nothing, counts as not arrived.
TEST_F(Grupos, ElBloqueElectronicoSaleSoloConLaFacturaElectronicaYSuCaeLlegado) {
    enSantaFe();
    const struct {
        bool electronica;
        const char *cae;
        bool bloque;
    } casos[] = {
        {true, "76451238904512", true},
        {false, "76451238904512", false},
        {true, "FACTELEC", false},
        {true, "ESPERA", false},
        {true, "", false},
    };
    const int nro = nroInterno(QStringLiteral("E"), 7);
    for (const auto &c : casos) {
        ejecutar(QStringLiteral("UPDATE Facturas SET CAE = '%1' WHERE NroInterno = %2")
                     .arg(QLatin1String(c.cae))
                     .arg(nro));
        const auto antes = impresoras.registro().size();
        auto p = automatico(QStringLiteral("E"), 7);
        p.electronica = c.electronica;
        imprimir(p);
        const QStringList nuevas = impresoras.registro().mid(antes);
        // The number and the bar code have to appear together or be missing together, so each is
        // compared with the same flag.
        EXPECT_EQ(!nuevas.filter(QStringLiteral("CAE Nº: ")).isEmpty(), c.bloque) << c.cae << c.electronica;
        EXPECT_EQ(!nuevas.filter(QStringLiteral("\"2 de 5\"")).isEmpty(), c.bloque) << c.cae << c.electronica;
    }
}

class CodigoCAE : public Grupos {
protected:
    void SetUp() override {
        // This override replaces the base one, which would not run without the call, and the two
        // lines after it already use the session and the database.
        Grupos::SetUp();
        enSantaFe();
        nro = nroInterno(QStringLiteral("E"), 7);
    }
    int nro = 0;
};

// The 40 digits are 11 of the CUIT without its hyphens, 2 of the voucher type, 4 of the point of
// sale filled with zeros, 14 of the CAE and 8 of the expiry as year, month and day. That makes 39,
// and the check digit worked out over them comes last.
TEST_F(CodigoCAE, CuarentaDigitosConCuitTipoPuntoDeVentaCaeVencimientoYDigitoVerificador) {
    mMainTramvale::EscribirIniLocal(QStringLiteral("FE_Cuit_V1"), QStringLiteral("20-12345678-6"));
    const QString codigo = CodigoBarrasCAE::ObtenerCodigoBarras(nro);
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
    ASSERT_EQ(codigo.size(), 40) << codigo.toStdString();
    EXPECT_EQ(codigo.left(39), QStringLiteral("20123456786") + QStringLiteral("19") + QStringLiteral("0002") +
                                   QStringLiteral("76451238904512") + QStringLiteral("20261213"));
    EXPECT_EQ(codigo.right(1), CodigoBarrasCAE::ObtenerDigitoVerificadorModulo10(codigo.left(39)));
    // The company's own key wins over the machine's.
    mMainTramvale::EscribirIniLocal(QStringLiteral("FE_Cuit_V1 Empresa:1 Sucursal:3"),
                                    QStringLiteral("30-71234567-1"));
    // Both keys are present by now, so a code starting with the second CUIT shows which one is
    // read first.
    EXPECT_TRUE(CodigoBarrasCAE::ObtenerCodigoBarras(nro).startsWith(QStringLiteral("30712345671")));
}

// Each case spoils one value and expects an empty code and exactly one message naming that value.
// A client that does not exist is reported as a wrong or missing invoice.
TEST_F(CodigoCAE, UnDatoQueNoPermiteElCodigoSeNombraEnElMensajeYElCodigoQuedaVacio) {
    const QString prefijo = QStringLiteral("No se puede obtener el Codigo de Barras porque ");
    const struct {
        const char *cambio;
        const char *mensaje;
    } casos[] = {
        {"CAE = '7645123890451'",
         "la factura no tiene CAE o el mismo no es correcto. Debe poseer 14 caracteres"},
        {"CAE = NULL", "la factura no tiene CAE o el mismo no es correcto. Debe poseer 14 caracteres"},
        {"CAE = '7645123890451A'",
         "el CAE de la factura tiene caracteres que no son dígitos. CAE: 7645123890451A"},
        {"Boca = 12345", "el punto de venta de la factura no tiene 4 dígitos. Punto de venta: 12345"},
        {"IdCliente = 999", "la factura es incorrecta o no existe en la base de datos"},
        {"CAE_Vencimiento = NULL", "la factura no CAE VENCIMIENTO"},
    };
    // The expiry goes last: the other cases need it.
    mMainTramvale::EscribirIniLocal(QStringLiteral("FE_Cuit_V1"), QStringLiteral("20-1234567-6"));
    // Without its hyphens this CUIT has 10 digits, one too few. The valid one has to be written
    // before the loop, or its cases would stop at this same message.
    EXPECT_TRUE(CodigoBarrasCAE::ObtenerCodigoBarras(nro).isEmpty());
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown().back().text,
              prefijo + QStringLiteral("el CUIT Emisor no posee 11 caracteres. CUIT: 2012345676"));
    mMainTramvale::EscribirIniLocal(QStringLiteral("FE_Cuit_V1"), QStringLiteral("20-12345678-6"));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cambio);
        // Puts back what an earlier case changed, so only the value of the current case is wrong.
        // It does not restore the expiry; a new case that changes another column has to add it
        // here.
        ejecutar(QStringLiteral("UPDATE Facturas SET CAE = '76451238904512', Boca = 2, IdCliente = 1 "
                                "WHERE NroInterno = %1")
                     .arg(nro));
        ejecutar(QStringLiteral("UPDATE Facturas SET %1 WHERE NroInterno = %2")
                     .arg(QLatin1String(c.cambio))
                     .arg(nro));
        const auto antes = dialogos.shown().size();
        EXPECT_TRUE(CodigoBarrasCAE::ObtenerCodigoBarras(nro).isEmpty());
        ASSERT_EQ(dialogos.shown().size(), antes + 1);
        EXPECT_EQ(dialogos.shown().back().text, prefijo + QString::fromUtf8(c.mensaje));
        EXPECT_EQ(dialogos.shown().back().style, platform::MsgStyle::Exclamation);
    }
}

// The code is built from fixed positions: company number in 4 digits, amount in cents in 8, due
// date as two digits of the year and three for the day of the year, and two check digits at the
// end. 12/12/2026 is day 346, hence 26346.
TEST_F(Grupos, ElCodigoDePagoFacilTieneCuarentaYDosDigitosConSusDosDigitosVerificadores) {
    ejecutar(QStringLiteral("UPDATE Opciones SET EmpresaNumero = '37' WHERE Empresa = 1 AND Sucursal = 2"));
    const int nro = nroInterno(QStringLiteral("A"), 123);
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM Facturas WHERE NroInterno = %1").arg(nro), *conexion);
    // Passed as both dates together with false, so the due date comes from the voucher's
    // instalment and the digits for a surcharge and a second date stay at zero.
    const QDateTime marcador = basInterleaved2Of5::FechaMarcador();
    const QString codigo = basInterleaved2Of5::ObtenerCodigoPagoFacil(rs, false, marcador, marcador, 0);
    ASSERT_EQ(codigo.size(), 42) << codigo.toStdString();
    EXPECT_EQ(codigo.left(4), QStringLiteral("0037"));
    EXPECT_EQ(codigo.mid(4, 8), QStringLiteral("07556430")) << "75.564,30";
    EXPECT_EQ(codigo.mid(12, 5), QStringLiteral("26346")) << "instalment 1 falls due on 12/12/2026";
    EXPECT_EQ(codigo.mid(17, 14), QStringLiteral("10010000000000"));
    EXPECT_EQ(codigo.mid(31, 9), QStringLiteral("000000000"));
    QString base = codigo.left(40);
    EXPECT_EQ(codigo.mid(40, 1), basInterleaved2Of5::DigitoVerificadorPagoFacil(base));
    // The second check digit is worked out over 41 digits, the first check digit included, so the
    // order of the two matters.
    QString conPrimero = codigo.left(41);
    EXPECT_EQ(codigo.right(1), basInterleaved2Of5::DigitoVerificadorPagoFacil(conPrimero));

    // With dates given, 1 December is day 335, hence 26335. The surcharge, 10 % of 75.564,30, is
    // 7.556,43 and fills six digits as 755643; the last two are the 15 days from the first date to
    // the second.
    const QDateTime primera(QDate(2026, 12, 1), QTime()), segunda(QDate(2026, 12, 16), QTime());
    const QString conFechas = basInterleaved2Of5::ObtenerCodigoPagoFacil(rs, true, primera, segunda, 10);
    EXPECT_EQ(conFechas.mid(12, 5), QStringLiteral("26335"));
    EXPECT_EQ(conFechas.mid(32, 8), QStringLiteral("755643") + QStringLiteral("15"))
        << "10 % of 75.564,30 in 4 and 2 digits keeps its leading digits";
}

TEST_F(Grupos, LaImagenDelDisenoSeDibujaEnSuLugarEnSuTamanoOEstiradaALaHoja) {
    QImage logo(96, 48, QImage::Format_RGB32);
    logo.fill(Qt::black);
    // The resolution is saved with the PNG and decides the printed size: 96 dots are one inch,
    // 1440 twips, and 48 are half an inch, 720.
    logo.setDotsPerMeterX(3780);  // 96 dpi: 1440 x 720 twips
    logo.setDotsPerMeterY(3780);
    const QString ruta = programa.file(QStringLiteral("logo.png"));
    ASSERT_TRUE(logo.save(ruta));
    const struct {
        int x, y, extra;
        const char *archivo;
        const char *dibujo;  // the recorder's line, or empty for none
    } casos[] = {
        {500, 400, 0, "logo.png", "imagen 500,400 1440x720 \"logo.png\""},
        {500, 400, 101, "logo.png", "imagen 500,400 11906x16838 \"logo.png\""},
        {0, 400, 0, "logo.png", ""},
        {500, 400, 0, "no_existe.png", ""},
        {500, 400, 0, "", ""},
    };
    // Added once; the loop then changes its position, Extra and file name for each case. An X of
    // 0, a file that is not there and an empty name each leave the image out without stopping the
    // print.
    ejecutar(
        QStringLiteral("INSERT INTO ComprobantesItems (NroInterno, Empresa, Sucursal, [Index], Descripcion, "
                       "X, Y, Visible, FontName, "
                       "FontSize, FontBold, FontItalic, FontStrikethru, FontUnderline, Extra, Etiqueta, "
                       "CopiaCampo, Decimales, "
                       "MaxLenght) VALUES (26, 1, 2, 9002, 'IMAGEN', 0, 0, TRUE, 'Arial', 10, FALSE, FALSE, "
                       "FALSE, FALSE, 0, '', 1, 0, "
                       "0)"));
    for (const auto &c : casos) {
        const QString archivo = QLatin1String(c.archivo);
        // The label of this item holds the full path of the file, while the recorder logs only its
        // name. An empty name is stored as empty text rather than passed to file.
        ejecutar(
            QStringLiteral("UPDATE ComprobantesItems SET X = %1, Y = %2, Extra = %3, Etiqueta = '%4' WHERE "
                           "Descripcion = 'IMAGEN' AND NroInterno = 26")
                .arg(c.x)
                .arg(c.y)
                .arg(c.extra)
                .arg(archivo.isEmpty() ? QString() : programa.file(archivo)));
        const auto antes = impresoras.registro().size();
        imprimir(automatico(QStringLiteral("A"), 123));
        const QStringList dibujos =
            impresoras.registro().mid(antes).filter(QRegularExpression(QStringLiteral("^imagen ")));
        EXPECT_EQ(dibujos, c.dibujo[0] ? QStringList{QLatin1String(c.dibujo)} : QStringList())
            << c.x << " " << c.archivo;
    }
}

// One demo voucher to print, the branch and mode to print it in, and the name of the golden that
// holds its expected log.
struct CasoDemo {
    const char *letra;
    int numero;
    bool santaFe, electronica;
    const char *golden;
};

const CasoDemo kDemos[] = {
    {"A", 123, false, false, "campos_A_0001_123"},   {"X", 10, false, false, "campos_X_0001_10"},
    {"B", 45, true, false, "campos_B_0002_45"},      {"A", 124, true, false, "campos_A_0002_124_iva_tipo_5"},
    {"E", 7, true, true, "campos_E_0002_7_con_cae"},
};

class GruposDemo : public Grupos, public ::testing::WithParamInterface<CasoDemo> {};

// The demo's vouchers of every letter, printed with all field groups on the demo layouts.
TEST_P(GruposDemo, SeImprimenConTodosSusCampos) {
    const CasoDemo &c = GetParam();
    // Has to come before automatico, which copies the filter.
    if (c.santaFe) enSantaFe();
    // The bar code of the electronic voucher begins with this CUIT; a wrong one brings up a
    // message, and the check below wants none.
    mMainTramvale::EscribirIniLocal(QStringLiteral("FE_Cuit_V1"), QStringLiteral("20-12345678-6"));
    auto p = automatico(QLatin1String(c.letra), c.numero);
    p.electronica = c.electronica;
    imprimir(p);
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
    // Compares the complete log, positions and fonts included, so any change in the layout shows
    // up here and not only a change in the texts.
    testsupport::compararConGolden(QStringLiteral("printing"), QLatin1String(c.golden),
                                   impresoras.registro());
}

INSTANTIATE_TEST_SUITE_P(Demo, GruposDemo, ::testing::ValuesIn(kDemos));

}  // namespace
