/*
 * Drives the print engine against layout rows in the database and a printer that records texts
 * instead of printing them. A test inserts items, looks a key up and prints, then compares the
 * recorded positions, texts and fonts. There are two paths: PosicionarCampo followed by
 * ImprimirValor, which applies margins, label and alignment, and BuscaXY followed by
 * ImprimirTexto, which prints the bare text where the item stands. A lookup must come before its
 * print, because it sets the printer's position and font. Lookups can also write to the layout
 * table, so several tests read the rows again afterwards.
 */
#include "ImpresionFixture.h"

#include "platform/printer/ImpresoraGrabadora.h"
#include "platform/printer/MedidaTexto.h"
#include "printing/clsImpresion.h"
#include "session/RegistroActividad.h"

using namespace impresiontest;
using platform::printer::ImpresoraGrabadora;

namespace {

class Motor : public ImpresionTest {
protected:
    void SetUp() override {
        ImpresionTest::SetUp();
        // Both layout numbers are 26 and the filter names company 1 and branch 2, so both lookups
        // find the rows that item() inserts.
        motor.NroDiseno = 26;
        motor.NroDisenoXY = 26;
        motor.FiltroEmpresaDiseno = QStringLiteral(" Empresa = 1  AND Sucursal = 2 ");
    }

    // A row of layout 26 of the session's company and branch.
    void item(int index, const QString &clave, const QString &x, const QString &y, int copia = 1,
              const QString &resto = QString()) {
        // resto carries extra columns as "names=values", split at the first equals sign: "Extra,
        // Decimales=102, 3" adds ", Extra, Decimales" to the column list and ", 102, 3" to the
        // values. Without it both placeholders become empty. The values go into the SQL as they
        // are, so a text among them needs its own quotes.
        ejecutar(QStringLiteral(
                     "INSERT INTO ComprobantesItems (NroInterno, Empresa, Sucursal, [Index], Descripcion, "
                     "X, Y, CopiaCampo, FontName, FontSize, Etiqueta%1) VALUES (26, 1, 2, %2, '%3', %4, %5, "
                     "%6, 'Courier New', 10, 'E: '%7)")
                     .arg(resto.isEmpty() ? QString()
                                          : QStringLiteral(", ") + resto.section(QLatin1Char('='), 0, 0))
                     .arg(index)
                     .arg(clave, x, y)
                     .arg(copia)
                     .arg(resto.isEmpty() ? QString()
                                          : QStringLiteral(", ") + resto.section(QLatin1Char('='), 1)));
    }

    // What was printed since the last call: "x,y text" per text.
    QStringList impreso() {
        // The document is ended first so that its texts are among the recorded ones; whatever is
        // printed after this call belongs to a new document.
        impresora.endDoc();
        QStringList textos;
        for (const auto &d : impresora.documentos())
            for (const auto &p : d.paginas)
                for (const auto &t : p.trazos)
                    textos << QStringLiteral("%1,%2 %3").arg(qRound(t.x)).arg(qRound(t.y)).arg(t.texto);
        // The recorder keeps earlier documents, so the list is rebuilt whole and the part already
        // handed out is skipped: after a first call that returned 2 texts, the next one starts at
        // the third.
        const qsizetype ya = m_vistos;
        m_vistos = textos.size();
        return textos.mid(ya);
    }

    // The text is taken by value because ImprimirValor rewrites its argument with what it printed.
    void positionedValue(const QString &clave, QString texto, int alineacion = 0) {
        motor.PosicionarCampo(clave);
        motor.ImprimirValor(texto, alineacion, true);
    }
    // The three results start at -1 and are dropped here; a maximum of 0 prints the text uncut.
    void rawText(const QString &clave, const QString &texto, std::int16_t copia = 1) {
        std::int32_t extra = -1;
        std::int16_t decimales = -1, maximo = -1;
        motor.BuscaXY(clave, extra, copia, decimales, maximo);
        motor.ImprimirTexto(texto, 0);
    }

    // Declared before the engine, which is constructed with it.
    ImpresoraGrabadora impresora;
    clsImpresion motor{impresora};
    qsizetype m_vistos = 0;
};

TEST_F(Motor, AKeyTheLayoutLacksGetsANotPlacedRowAndPrintsNothing) {
    // Read before anything prints, since the lookups below add rows and number them from this
    // maximum.
    const int maximo = contar(
        "SELECT MAX([Index]) FROM ComprobantesItems WHERE NroInterno = 26 AND Empresa = 1 "
        "AND Sucursal = 2");
    // Each key is printed twice: the first print adds the row, the second must find it and not add
    // another. The positioned key takes the next index and the raw key the one after, stored with
    // the copy 3 it was asked for.
    positionedValue(QStringLiteral("CLIENTE_WEB"), QStringLiteral("www.dontito.com.ar"));
    rawText(QStringLiteral("LINEA17"), QStringLiteral("Gracias por su compra"), 3);
    positionedValue(QStringLiteral("CLIENTE_WEB"), QStringLiteral("www.dontito.com.ar"));
    rawText(QStringLiteral("LINEA17"), QStringLiteral("Gracias por su compra"), 3);
    EXPECT_TRUE(impreso().isEmpty());
    EXPECT_TRUE(dialogos.shown().empty());

    const struct {
        const char *clave;
        int copia;
        int index;
        const char *decimales;
    } agregadas[] = {{"CLIENTE_WEB", 1, maximo + 1, ""}, {"LINEA17", 3, maximo + 2, "0"}};
    // The new row stands at (20000, 0), which marks an item as not placed. That is why nothing was
    // printed even though the row now exists.
    for (const auto &a : agregadas) {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM ComprobantesItems WHERE Descripcion = '%1'").arg(a.clave),
                *conexion);
        ASSERT_EQ(rs.recordCount(), 1) << a.clave << ": the second print found the row";
        EXPECT_EQ(rs.value("Index").toInt(), a.index);
        EXPECT_EQ(rs.value("NroInterno").toInt(), 26);
        EXPECT_EQ(rs.value("Empresa").toInt(), 1);
        EXPECT_EQ(rs.value("Sucursal").toInt(), 2);
        EXPECT_EQ(rs.value("CopiaCampo").toInt(), a.copia);
        EXPECT_EQ(rs.value("X").toInt(), 20000);
        EXPECT_EQ(rs.value("Y").toInt(), 0);
        EXPECT_EQ(rs.value("FontName").toString(), "Courier New");
        EXPECT_EQ(rs.value("FontSize").toInt(), 9);
        EXPECT_EQ(rs.value("Etiqueta").toString(), " ");
        EXPECT_EQ(rs.value("Extra").toInt(), 0);
        EXPECT_EQ(rs.value("CabeceraDetalle").toString(), "CABECERA");
        EXPECT_EQ(rs.value("BackColor").toInt(), 16777215);
        EXPECT_TRUE(rs.value("Visible").toBool());
        EXPECT_EQ(rs.value("Decimales").toString(), a.decimales) << "only the raw lookup writes it";
        EXPECT_EQ(rs.value("MaxLenght").toString(), a.decimales);
    }
}

TEST_F(Motor, OfSeveralRowsOfAKeyTheFirstPlacedOneIsUsed) {
    // Choosing a row and printing it follow different rules. A row is passed over only at (0, 0)
    // or (20000, 0), so K1 takes its second row although the third is placed too, and K2 takes its
    // third. K3 takes (20000, 500) and then prints nothing, because an X of 20000 is never
    // printed.
    const struct {
        const char *clave;
        std::pair<const char *, const char *> filas[3];
        const char *esperado;  // positioned, margins 0
    } casos[] = {
        {"K1", {{"20000", "0"}, {"1500", "3000"}, {"900", "900"}}, "1500,3000 E: v"},
        {"K2", {{"0", "0"}, {"20000", "0"}, {"700", "800"}}, "700,800 E: v"},
        {"K3", {{"20000", "500"}, {"1500", "3000"}, {"20000", "0"}}, ""},  // (20000, 500) counts as placed
        {"K4", {{"20000", "0"}, {"0", "0"}, {"20000", "0"}}, ""},          // none placed: the first
    };
    int index = 500;
    for (const auto &c : casos) {
        // The rows get rising indexes in the order of the table above, so "first" means the same
        // by index and by insertion.
        for (const auto &[x, y] : c.filas) item(++index, QString::fromLatin1(c.clave), x, y);
        positionedValue(QString::fromLatin1(c.clave), QStringLiteral("v"));
        EXPECT_EQ(impreso().join(QString()), QString::fromLatin1(c.esperado)) << c.clave;
    }
}

TEST_F(Motor, ItemsThatAreNotPlacedPrintNothingWhateverTheMargins) {
    // Margins other than zero show that the position is judged as stored: (0, 0) plus these
    // margins would be (300, 100), which looks like a real place on the page.
    motor.MargenLeftDiseno = 300;
    motor.MargenTopDiseno = 100;
    item(601, QStringLiteral("EN_CERO"), "0", "0");
    item(602, QStringLiteral("FUERA"), "20000", "0");
    item(603, QStringLiteral("FUERA_Y"), "20000", "4000");
    item(604, QStringLiteral("UBICADO"), "1000", "2000");
    for (const char *clave : {"EN_CERO", "FUERA", "FUERA_Y"}) {
        // Right alignment moves the text left by its width, so an X of 20000 has to be recognised
        // before that shift.
        positionedValue(QString::fromLatin1(clave), QStringLiteral("12,50"), 1);
        rawText(QString::fromLatin1(clave), QStringLiteral("12,50"));
        EXPECT_TRUE(impreso().isEmpty()) << clave;
    }
    positionedValue(QStringLiteral("UBICADO"), QStringLiteral("x"));
    rawText(QStringLiteral("UBICADO"), QStringLiteral("y"));
    // The positioned text lands at 1000 + 300 and 2000 + 100 with its label; the raw one stays at
    // the stored place and has no label.
    EXPECT_EQ(impreso(), (QStringList{"1300,2100 E: x", "1000,2000 y"}))
        << "the raw lookup has no layout margins of its own";
}

TEST_F(Motor, FontsComeFromTheItemWithTheDefaultsOfEachLookup) {
    // The two lookups have different defaults: for a size of 0 the raw one uses 12 and the
    // positioned one 9. The positioned lookup also stores its correction in the row, except where
    // the column is Null, which stays Null and reads back as an empty text. An empty name is kept
    // by the raw lookup but replaced and stored as Courier New by the positioned one.
    const struct {
        const char *tamano;
        const char *nombre;
        double crudo;
        double posicionado;
        const char *guardado;  // the row's FontSize after the positioned lookup
        const char *nombreCrudo;
        const char *nombrePosicionado;
        const char *nombreGuardado;
    } casos[] = {
        {"0", "'Arial'", 12, 9, "9", "Arial", "Arial", "Arial"},
        {"-5", "'Arial'", 10, 9, "9", "Arial", "Arial", "Arial"},
        {"-1", "'Arial'", 12, 9, "9", "Arial", "Arial", "Arial"},
        {"NULL", "NULL", 12, 9, "", "Arial", "Courier New", ""},
        {"14", "''", 14, 14, "14", "", "Courier New", "Courier New"},
    };
    int index = 700;
    for (const auto &c : casos) {
        const QString clave = QStringLiteral("F") + QString::number(++index);
        // The name and size go in unquoted so that a case can pass NULL; the name cases bring
        // their own quotes.
        ejecutar(QStringLiteral(
                     "INSERT INTO ComprobantesItems (NroInterno, Empresa, Sucursal, [Index], Descripcion, X, "
                     "Y, CopiaCampo, FontName, FontSize, FontBold) VALUES (26, 1, 2, %1, '%2', 100, 100, 1, "
                     "%3, %4, 1)")
                     .arg(index)
                     .arg(clave, c.nombre, c.tamano));
        std::int32_t extra;
        std::int16_t dec, max;
        // The raw lookup has to run first: once the positioned one has stored 9 over a size of 0,
        // the raw lookup would read 9 and its own default of 12 would not be seen.
        motor.BuscaXY(clave, extra, 1, dec, max);
        EXPECT_EQ(impresora.fuente().tamano, c.crudo) << c.tamano;
        EXPECT_EQ(impresora.fuente().nombre, c.nombreCrudo) << c.tamano;
        EXPECT_TRUE(impresora.fuente().negrita);
        motor.PosicionarCampo(clave);
        EXPECT_EQ(impresora.fuente().tamano, c.posicionado) << c.tamano;
        EXPECT_EQ(impresora.fuente().nombre, c.nombrePosicionado) << c.tamano;
        EXPECT_EQ(
            consultar(
                QStringLiteral("SELECT FontSize FROM ComprobantesItems WHERE Descripcion = '%1'").arg(clave))
                .toString(),
            c.guardado)
            << c.tamano;
        EXPECT_EQ(
            consultar(
                QStringLiteral("SELECT FontName FROM ComprobantesItems WHERE Descripcion = '%1'").arg(clave))
                .toString(),
            c.nombreGuardado)
            << c.tamano;
    }
}

TEST_F(Motor, TextsAreCutToTheirMaximumAndRefusedBelowThePage) {
    item(801, QStringLiteral("T"), "500", "600");
    std::int32_t extra;
    std::int16_t dec, max;
    motor.BuscaXY(QStringLiteral("T"), extra, 1, dec, max);
    // With a maximum of 5 the eight letters become ABCDE, while the shorter ABC is left whole. No
    // lookup comes between the two, so the second text follows on the line below.
    motor.ImprimirTexto(QStringLiteral("ABCDEFGH"), 5);
    motor.ImprimirTexto(QStringLiteral("ABC"), 5);
    const auto lineas = impreso();
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_EQ(lineas[0], "500,600 ABCDE");
    EXPECT_TRUE(lineas[1].endsWith(" ABC")) << "the next line, at the left edge";

    impresora.setCurrentX(700);
    // The limit is inclusive: a Y equal to the sheet height still prints, and one unit more is
    // refused with a message. The position is set again for the second text because printing the
    // first one moved it.
    impresora.setCurrentY(impresora.altoHoja());
    motor.ImprimirTexto(QStringLiteral("al pie"), 0);
    EXPECT_EQ(impreso(), (QStringList{"700,16838 al pie"}));
    impresora.setCurrentX(700);
    impresora.setCurrentY(impresora.altoHoja() + 1);
    motor.ImprimirTexto(QStringLiteral("más abajo"), 0);
    EXPECT_TRUE(impreso().isEmpty());
    ASSERT_EQ(dialogos.shown().size(), 1u);
    // The message quotes the refused text in capitals, accents included.
    EXPECT_EQ(
        dialogos.shown()[0].text,
        "No se puede imprimir 'MÁS ABAJO' porque el Y supera el largo de la hoja!!\r\nCambie este valor "
        "desde el menu Herramientas, Configuracion de Comprobantes");
    EXPECT_EQ(dialogos.shown()[0].style, platform::MsgStyle::Exclamation);
}

TEST_F(Motor, ValuesAreAlignedOnTheirPositionByTheirPrintedWidth) {
    item(901, QStringLiteral("IMPORTE_PRUEBA"), "5000", "3000");
    // Without this the item's label "E: " would be printed before the value, and the width
    // measured below would be too small.
    ejecutar("UPDATE ComprobantesItems SET Etiqueta = NULL WHERE Descripcion = 'IMPORTE_PRUEBA'");
    const QString texto = QStringLiteral("1.234,56");
    platform::printer::Fuente f;
    f.nombre = QStringLiteral("Courier New");
    // Font and size must match those item() stores, or the expected positions would be off.
    f.tamano = 10;
    const double ancho = platform::printer::MedidaTexto::ancho(f, texto);
    for (int alineacion : {0, 1, 2}) {
        positionedValue(QStringLiteral("IMPORTE_PRUEBA"), texto, alineacion);
        // The stored X is the left edge, the right edge or the centre of the text for alignments
        // 0, 1 and 2. With a width of 960 the text would start at 5000, 4040 and 4520.
        const double x = alineacion == 0 ? 5000 : alineacion == 1 ? 5000 - ancho : 5000 - ancho / 2;
        EXPECT_EQ(impreso(), (QStringList{QStringLiteral("%1,3000 1.234,56").arg(qRound(x))})) << alineacion;
    }
}

// The layout keeps the name it stores and the page says it; the text is measured and drawn with the
// fallback family, and the activity log hears of the name once.
TEST_F(Motor, AFontNameOfNoKnownFontPrintsWithTheFallbackAndIsLoggedOnce) {
    QStringList log;
    // The writer holds a reference to the local list, so it must be removed before the test ends.
    mMainTramvale::EstablecerEscritorActividad([&log](long accion, const QString &texto) {
        log << QString::number(accion) + QLatin1Char(':') + texto;
    });
    item(905, QStringLiteral("IMPORTE_RARO"), "5000", "3000");
    ejecutar(
        "UPDATE ComprobantesItems SET Etiqueta = NULL, FontName = 'Letra del Cliente' WHERE Descripcion = "
        "'IMPORTE_RARO'");
    const QString texto = QStringLiteral("1.234,56");
    platform::printer::Fuente arial;
    arial.nombre = QStringLiteral("Arial");
    arial.tamano = 10;
    // Printed twice so that a second log entry would show up.
    for (int vez = 0; vez < 2; ++vez) positionedValue(QStringLiteral("IMPORTE_RARO"), texto, 1);
    // Removed ahead of the first ASSERT, which could leave the test early with the writer still in
    // place.
    mMainTramvale::EstablecerEscritorActividad({});
    // The recorded texts are read directly because impreso() rounds the position and drops the
    // font. Both lie on the first page, as no document was ended between them.
    impresora.endDoc();
    const auto &trazos = impresora.documentos().at(0).paginas.at(0).trazos;
    ASSERT_EQ(trazos.size(), 2u);
    EXPECT_EQ(trazos[0].fuente.nombre, "Letra del Cliente");
    EXPECT_DOUBLE_EQ(trazos[0].x, 5000 - platform::printer::MedidaTexto::ancho(arial, texto))
        << "measured as the fallback, Liberation Sans, measures Arial";
    EXPECT_EQ(log,
              (QStringList{"0:La fuente \"Letra del Cliente\" no se conoce para imprimir: se imprime con "
                           "Liberation Sans"}));
    EXPECT_EQ(
        consultar("SELECT FontName FROM ComprobantesItems WHERE Descripcion = 'IMPORTE_RARO'").toString(),
        "Letra del Cliente");
}

TEST_F(Motor, TheLabelGoesBeforeTheValueAndOnlyTheEndsAreTrimmed) {
    // Label and value are joined before trimming, so inner blanks survive: "Total: " and "  12"
    // keep three blanks between them, while a value of blanks leaves just "Total:". The characters
    // <, | and > come out as underscores.
    const struct {
        const char *etiqueta;
        const char *valor;
        const char *impreso;
    } casos[] = {
        {"Total: ", "  12", "Total:   12"}, {"Total: ", "   ", "Total:"},
        {"Total: ", "12  ", "Total: 12"},   {"   ", "12", "12"},  // a blank label is no label
        {"Nº <1|2> ", "x", "Nº _1_2_ x"},
    };
    int index = 950;
    for (const auto &c : casos) {
        const QString clave = QStringLiteral("L") + QString::number(++index);
        item(index, clave, "100", "200");
        ejecutar(QStringLiteral("UPDATE ComprobantesItems SET Etiqueta = '%1' WHERE Descripcion = '%2'")
                     .arg(QString::fromUtf8(c.etiqueta), clave));
        // positionedValue is not used here because it would hide the text that ImprimirValor hands
        // back.
        motor.PosicionarCampo(clave);
        QString valor = QString::fromUtf8(c.valor);
        motor.ImprimirValor(valor, 0, true);
        EXPECT_EQ(valor, QString::fromUtf8(c.impreso)) << "the caller's text becomes what was printed";
        EXPECT_EQ(impreso(), (QStringList{QStringLiteral("100,200 ") + QString::fromUtf8(c.impreso)}))
            << c.etiqueta;
    }
}

TEST_F(Motor, AKeyWithAnApostropheIsQuotedIntoTheQuery) {
    // The key is not in the layout, so the apostrophe has to be doubled both in the search and in
    // the insert. The raw lookup then finds the row the positioned one added, which leaves a count
    // of 1.
    const QString clave = QStringLiteral("O'HIGGINS");
    positionedValue(clave, QStringLiteral("v"));
    rawText(clave, QStringLiteral("v"));
    EXPECT_FALSE(platform::ErrorState::isSet());
    EXPECT_TRUE(dialogos.shown().empty());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM ComprobantesItems WHERE Descripcion = 'O''HIGGINS'"), 1);
}

TEST_F(Motor, TheRawLookupHandsBackTheItemsOptionsAndLabel) {
    // The item is stored as copy 2 and looked up with the same copy number.
    item(990, QStringLiteral("DESGLOSE_PRUEBA"), "6000", "9000", 2,
         QStringLiteral("Extra, Decimales, MaxLenght=102, 3, 40"));
    std::int32_t extra = 0;
    std::int16_t decimales = 0, maximo = 0;
    // The engine keeps one label per lookup: the raw one fills EtiquetaXY, so a label already held
    // for the positioned path must survive.
    motor.EtiquetaCampo = QStringLiteral("anterior");
    motor.BuscaXY(QStringLiteral("DESGLOSE_PRUEBA"), extra, 2, decimales, maximo);
    EXPECT_EQ(extra, 102);
    EXPECT_EQ(decimales, 3);
    EXPECT_EQ(maximo, 40);
    EXPECT_EQ(motor.EtiquetaXY, "E: ") << "blanks kept";
    EXPECT_EQ(motor.EtiquetaCampo, "anterior") << "the positioned label is not touched";
    EXPECT_EQ(impresora.currentX(), 6000);
    EXPECT_EQ(impresora.currentY(), 9000);
}

TEST_F(Motor, ARecordOfTheItemTakesItsDefaults) {
    // Written out rather than through item(), which would fill in the font name, the key and a
    // valid size, and leave no default to check.
    ejecutar(
        "INSERT INTO ComprobantesItems (NroInterno, Empresa, Sucursal, [Index], Descripcion, X, Y, FontSize) "
        "VALUES (26, 1, 2, 999, NULL, 10, 20, 0)");
    platform::db::Recordset rs;
    rs.open("SELECT * FROM ComprobantesItems WHERE [Index] = 999", *conexion);
    DatosItemDiseno d;
    // Reads the row the recordset stands on. Every field is held as text: a Null key becomes
    // empty, a size of 0 becomes "12" and the missing font name "Arial", the same defaults as
    // those of the raw lookup.
    motor.LeerItemDiseno(d, rs);
    EXPECT_EQ(d[DatosItemDiseno::Y], "20");
    EXPECT_EQ(d[DatosItemDiseno::X], "10");
    EXPECT_EQ(d[DatosItemDiseno::CabeceraDetalle], "CABECERA");
    EXPECT_EQ(d[DatosItemDiseno::Descripcion], "");
    EXPECT_EQ(d[DatosItemDiseno::FontName], "Arial");
    EXPECT_EQ(d[DatosItemDiseno::FontSize], "12");
    EXPECT_EQ(d[DatosItemDiseno::ForeColor], "0");
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(Motor, TheRawLookupReportsWhatFailedAndGoesOn) {
    // A layout table without the column Mover: the missing item cannot be added or read.
    ejecutar("DROP TABLE ComprobantesItems");
    ejecutar(
        "CREATE TABLE ComprobantesItems (NroInterno LONG, Empresa LONG, Sucursal LONG, [Index] LONG, "
        "Descripcion TEXT(50), X LONG, Y LONG, Visible BIT, FontName TEXT(50), FontSize LONG, FontBold BIT, "
        "FontItalic BIT, FontStrikethru BIT, FontUnderline BIT, CabeceraDetalle TEXT(20), BackColor LONG, "
        "Extra LONG, Etiqueta TEXT(100), CopiaCampo LONG, Decimales LONG, MaxLenght LONG)");
    // The reply has to be prepared before the call; it serves the dialog that offers abort, retry
    // and ignore.
    dialogos.answer(platform::MsgAnswer::Ignore);
    rawText(QStringLiteral("LINEA1"), QStringLiteral("texto"));
    EXPECT_TRUE(impreso().isEmpty());
    const auto &vistos = dialogos.shown();
    // One failed lookup shows three dialogs in this order: the error with its number, the request
    // to check the table, and the question answered with Ignore. After that answer the call
    // returns normally, prints nothing and leaves no error set.
    ASSERT_EQ(vistos.size(), 3u) << dialogos.texts().join(" | ").toStdString();
    EXPECT_TRUE(vistos[0].text.startsWith("3265 - ")) << vistos[0].text.toStdString();
    EXPECT_EQ(vistos[0].style, platform::MsgStyle::Information);
    EXPECT_TRUE(vistos[1].text.endsWith("Por favor verifique los datos de la tabla ComprobantesItems"));
    EXPECT_EQ(vistos[1].style, platform::MsgStyle::OkOnly);
    EXPECT_EQ(vistos[2].style, platform::MsgStyle::Exclamation | platform::MsgStyle::AbortRetryIgnore);
    EXPECT_FALSE(platform::ErrorState::isSet());
}

TEST_F(Motor, APositionedLookupThatFailsPrintsNothingAndLeavesItsError) {
    // A successful lookup first leaves a valid position of (100, 100) behind, which the failed one
    // must not let later texts use.
    item(1001, QStringLiteral("ANTES"), "100", "100");
    motor.PosicionarCampo(QStringLiteral("ANTES"));
    ejecutar("DROP TABLE ComprobantesItems");
    EXPECT_THROW(motor.PosicionarCampo(QStringLiteral("NOMCLI")), platform::VbError);
    // Unlike PosicionarCampo, this call lets no exception out; its failure shows only in the error
    // state, which stays set.
    motor.ImprimirCampo(QStringLiteral("NOMCLI"), QStringLiteral("Almacén Don Tito S.R.L."));
    EXPECT_TRUE(platform::ErrorState::isSet());
    QString valor = QStringLiteral("no donde estaba la clave anterior");
    // Printing a value straight after the failure must also give nothing, rather than text at the
    // position of ANTES.
    motor.ImprimirValor(valor, 0, false);
    EXPECT_TRUE(impreso().isEmpty());
}

}  // namespace
