/*
 * Drives the report window through its life: it loads an HTML page, saves a copy of it in
 * Historico under a name the user gives, and prints it through the print dialog. The dialogs are
 * scripted, so each answer has to be queued before the button is pressed, and the messages shown
 * are read back in order afterwards. Files live in a program folder made for the test. The last
 * test also checks which font family draws each word, on screen and in the printed PDF.
 */
#include "platform/dialogs/ScriptedDialogService.h"
#include "printing/frmHTML.h"
#include "support/Captura.h"
#include "support/ImpresorasPdf.h"
#include "support/ProgramFolderScope.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>

namespace {

// Each character that is not allowed becomes one #, so the length stays the same. A final ".html"
// is dropped because saving adds it again; the match is on lower case, and "informe.HTML" stays as
// it is.
TEST(InformeHtml, TheCopyNameLosesTheCharactersAFileNameCannotHold) {
    const std::pair<const char *, const char *> casos[] = {
        {"Ventas 2024/05", "Ventas 2024#05"},
        {"informe.html", "informe"},
        {"informe.HTML", "informe.HTML"},
        {"a\\b:c*d?e\"f'g<h>i|j", "a#b#c#d#e#f#g#h#i#j"},
        {"", ""},
    };
    for (const auto &[respuesta, nombre] : casos)
        EXPECT_EQ(frmHTML::NombreCopia(QString::fromUtf8(respuesta)), nombre);
}

class GuardarHtml : public ::testing::Test {
protected:
    void SetUp() override {
        QFile f(origen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body><h1>Ventas</h1></body></html>");
        // Closing writes the text out to disk, so the window loads the complete page.
        f.close();
        ventana.Cargar(origen);
    }
    // A missing copy gives an empty array, so comparing the result with the page's text also
    // checks that the file exists.
    QByteArray copia(const QString &nombre) {
        QFile f(programa.file(QStringLiteral("Historico/") + nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Members are built in the order they are declared: the folder has to exist before origen asks
    // it for a path, and the scripted dialogs before the window.
    testsupport::ProgramFolderScope programa;
    QString origen = programa.file(QStringLiteral("ventas.html"));
    platform::ScriptedDialogService dialogos;
    frmHTML ventana;
};

TEST_F(GuardarHtml, SavesACopyInHistoricoReplacingOneOfTheSameName) {
    EXPECT_TRUE(ventana.wbrHTML->toPlainText().contains(QStringLiteral("Ventas")));
    // The second round finds the copy of the first and has to replace it without asking.
    for (int vez = 0; vez < 2; ++vez) {
        dialogos.answerInput(QStringLiteral("Ventas 2024/05"));
        ventana.cmdSave_Click();
    }
    EXPECT_EQ(copia(QStringLiteral("Ventas 2024#05.html")), "<html><body><h1>Ventas</h1></body></html>");
    // Two for each round: the question for the name and the notice that it was saved. A question
    // about replacing the file would make more.
    ASSERT_EQ(dialogos.shown().size(), 4u);
    EXPECT_EQ(dialogos.shown()[0].text, "Ingrese un Nombre para el Informe");
    EXPECT_EQ(dialogos.shown()[0].title, "Guardar Informe");
    EXPECT_EQ(dialogos.shown()[1].text, "Informe Guardado");
    EXPECT_EQ(dialogos.shown()[1].style, 64);
}

TEST_F(GuardarHtml, ACancelSavesNothingAndAFailedCopySaysWhy) {
    dialogos.answerInput(std::nullopt);
    ventana.cmdSave_Click();
    EXPECT_EQ(dialogos.shown().size(), 1u);
    // With the page gone from disk there is nothing left to copy, so the next save fails after the
    // name was given: one more question and one warning, three in all with the cancelled one.
    QFile::remove(origen);
    dialogos.answerInput(QStringLiteral("otro"));
    ventana.cmdSave_Click();
    ASSERT_EQ(dialogos.shown().size(), 3u);
    EXPECT_EQ(dialogos.shown()[2].style, 48);
    EXPECT_NE(dialogos.shown()[2].text, "Informe Guardado");
    EXPECT_FALSE(QFile::exists(programa.file(QStringLiteral("Historico/otro.html"))));
}

}  // namespace

namespace {

// "&Imprimir" asks for the printer straight away, as the browser's print command does (no preview
// first), and prints the page where the dialog was set; a cancelled dialog prints nothing.
TEST_F(GuardarHtml, PrintOpensThePrintDialogAndPrintsThePageWhereItWasSet) {
    const QString pdf = programa.file(QStringLiteral("ventas.pdf"));
    // The answer names a file, so the job is written there as a PDF that the test can open.
    dialogos.answerPrinter({true, {}, 1, pdf});
    ventana.cmdPrint->click();
    ASSERT_EQ(dialogos.shown().size(), 1u) << dialogos.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogos.shown()[0].kind, "printer");
    QFile impreso(pdf);
    ASSERT_TRUE(impreso.open(QIODevice::ReadOnly));
    EXPECT_TRUE(impreso.read(5).startsWith("%PDF"));

    // Clears the messages and the PDF of the first print; otherwise both would still be there and
    // hide what the cancelled dialog does.
    dialogos.clear();
    QFile::remove(pdf);
    dialogos.answerPrinter({false, {}, 1, {}});
    ventana.cmdPrint->click();
    EXPECT_EQ(dialogos.shown().size(), 1u);
    EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace

namespace {

// The family that draws a word of the shown page: its own fonts', or the page's default.
QString familiaDe(const frmHTML &ventana, const QString &palabra) {
    const QTextDocument &documento = *ventana.wbrHTML->document();
    // Walks the text blocks, those inside table cells too, and within each one its fragments, runs
    // of text with the same format. The first run that holds the word decides; a word not found
    // gives an empty name.
    for (QTextBlock b = documento.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(palabra)) {
                const QStringList familias = it.fragment().charFormat().fontFamilies().toStringList();
                // QFontInfo tells the family actually used after any substitution, where QFont
                // would only repeat the one asked for.
                return QFontInfo(familias.isEmpty() ? documento.defaultFont() : QFont(familias.first()))
                    .family();
            }
    return QString();
}

// The page is shown and printed with the families of the printed pages: each font it names by
// its family, a style's list by its first known name, plain text as the browser's Times New Roman.
TEST_F(GuardarHtml, EachFontThePageNamesIsDrawnByItsPrintedFamily) {
    const QString pagina = programa.file(QStringLiteral("fuentes.html"));
    QFile f(pagina);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "<html><body><p>uno <font face=\"Courier New\">dos</font> <tt>tres</tt></p><pre>cuatro</pre>"
        "<p style=\"font-family: Verdana, Arial, sans-serif\">cinco</p><p style=\"font-family: "
        "serif\">seis</p>"
        "<table><tr><td><font face=\"Tahoma\">siete</font></td></tr></table></body></html>");
    f.close();
    ventana.Cargar(pagina);
    const struct {
        const char *palabra, *familia;
    } casos[] = {
        {"uno", "Liberation Serif"},        {"dos", "Liberation Mono"},   {"tres", "Liberation Mono"},
        {"cuatro", "Liberation Mono"},      {"cinco", "Liberation Sans"}, {"seis", "Liberation Serif"},
        {"siete", "DejaVu Sans Condensed"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(familiaDe(ventana, QLatin1String(c.palabra)), QLatin1String(c.familia)) << c.palabra;
    testsupport::Capturar(&ventana, QStringLiteral("frmHTML_fuentes"));

    const QString pdf = programa.file(QStringLiteral("ventas.pdf"));
    dialogos.answerPrinter({true, {}, 1, pdf});
    ventana.cmdPrint->click();
    // The embedded fonts are read with an external tool. Where it is not installed the test ends
    // here, with the families on screen already checked.
    if (QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty()) return;
    EXPECT_EQ(testsupport::ImpresorasPdf::fuentes(pdf),
              (QStringList{"DejaVuSansCondensed", "LiberationMono", "LiberationSans", "LiberationSerif"}));
}

}  // namespace
