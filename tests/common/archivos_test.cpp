/*
 * Exercises helpers that check a text's characters, create a folder, take a file name out of a
 * path and replace text inside a file. The tests that touch the disk work in a temporary directory
 * and compare raw bytes, so line endings and encoding count as part of the result. Failures
 * surface in three ways: folder creation swallows them, the name helper throws, and the
 * replacement shows a dialog.
 */
#include "common/basFuncionesCompartidasADOArchivos.h"
#include "common/mMainTramvaleArchivos.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/TextCodec.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

namespace {

// A failed ASSERT leaves only this function, so the calling test would go on. The file is closed
// on return, which puts the bytes on disk before the code under test opens it.
void escribir(const QString &ruta, const QByteArray &contenido) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

// The marker text keeps an unreadable file from passing as an empty one, which one of the cases
// expects.
QByteArray leer(const QString &ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no se pudo leer>");
}

}  // namespace

TEST(EsAlfanumerico, AcceptsOnlyPlainLettersEnieAndDigits) {
    // "Ñandú" fails because of its ú, not its Ñ, as "ÑAÑA09" shows. The empty text passes, so
    // callers that need some content must check for that themselves.
    const std::pair<const char *, bool> cases[] = {
        {"Precio2024", true}, {"Ñandú", false}, {"ñandu", true}, {"", true},    {"a b", false},
        {"a-b", false},       {"ÑAÑA09", true}, {"é", false},    {"_x", false}, {"Zz9", true},
    };
    for (const auto &[texto, esperado] : cases)
        EXPECT_EQ(basFuncionesCompartidasADO::EsAlfanumerico(QString::fromUtf8(texto)), esperado) << texto;
}

TEST(CrearCarpeta, CreatesOneLevelAndPassesOverFailures) {
    testsupport::TempDir dir;
    platform::ErrorState::set(1, "anterior");
    basFuncionesCompartidasADO::CrearCarpeta(dir.path() + "\\Logs");
    EXPECT_TRUE(QFileInfo(dir.file("Logs")).isDir());
    basFuncionesCompartidasADO::CrearCarpeta(dir.path() + "\\Logs");  // already there
    // The parent folder doesn't exist, so nothing is created, and neither this failure nor the
    // repeated call before it may leave an error set.
    basFuncionesCompartidasADO::CrearCarpeta(dir.path() + "\\Falta\\Hija");
    EXPECT_FALSE(QFileInfo(dir.file("Falta")).exists());
    EXPECT_FALSE(platform::ErrorState::isSet());
}

TEST(NombreArchivoDeRuta, TakesTheNameAfterTheLastBackslashAndSwapsTheExtension) {
    struct Case {
        // The path is also an output: rutaDespues is what the caller's variable holds after the
        // call, namely the bare name with its old extension.
        const char *ruta, *extension, *resultado, *rutaDespues;
    };
    // An empty extension keeps the name as it is, a path ending in a backslash gives an empty
    // name, and the last case shows that forward slashes separate folders too.
    const Case cases[] = {
        {"C:\\Informes\\informe.rpt", "pdf", "informe.pdf", "informe.rpt"},
        {"C:\\Informes\\informe.rpt", "", "informe.rpt", "informe.rpt"},
        {"informe.rpt", "", "informe.rpt", "informe.rpt"},
        {"informe.rpt", "xls", "informe.xls", "informe.rpt"},
        {"a\\b\\c.txt", "doc", "c.doc", "c.txt"},
        {"C:\\Informes\\", "", "", ""},
        {"/home/ana/Informes/ventas.rpt", "pdf", "ventas.pdf", "ventas.rpt"},
    };
    for (const Case &c : cases) {
        QString ruta = QString::fromUtf8(c.ruta);
        EXPECT_EQ(mMainTramvale::NombreArchivoDeRuta(ruta, QString::fromUtf8(c.extension)), c.resultado)
            << c.ruta;
        EXPECT_EQ(ruta, c.rutaDespues) << c.ruta;
    }
}

TEST(NombreArchivoDeRuta, ANameTooShortForTheExtensionFailsToTheCaller) {
    // Only "ab" follows the last backslash, shorter than the three letters of the extension.
    QString ruta = "C:\\x\\ab";
    EXPECT_THROW(mMainTramvale::NombreArchivoDeRuta(ruta, "pdf"), platform::VbError);
}

class ReemplazarTextoTest : public ::testing::Test {
protected:
    // Must stay declared before archivo, whose initializer asks it for a path.
    testsupport::TempDir dir;
    platform::ScriptedDialogService dialogs;
    QString archivo = dir.file("a.txt");
};

TEST_F(ReemplazarTextoTest, ReplacesInEveryLineAndEndsEachLineWithCrLf) {
    struct Case {
        QByteArray antes;
        const char *buscar, *reemplazo;
        QByteArray despues;
    };
    // An empty search text replaces nothing, but the file is still rewritten: "uno\ndos" comes out
    // with CRLF after both lines, the last one included. The search is case-sensitive, and an
    // empty file gains no line ending.
    const Case cases[] = {
        {"Total $ 10\r\nsin $\r\n", "$", "U$S", "Total U$S 10\r\nsin U$S\r\n"},
        {"uno\ndos", "", "x", "uno\r\ndos\r\n"},
        {"Caso caso CASO\r\n", "caso", "X", "Caso X CASO\r\n"},
        {"a\r\n\r\nb\r\n", "b", "c", "a\r\n\r\nc\r\n"},
        {"", "a", "b", ""},
    };
    for (const Case &c : cases) {
        escribir(archivo, c.antes);
        mMainTramvale::ReemplazarTextoEnArchivo(archivo, QString::fromUtf8(c.buscar),
                                                QString::fromUtf8(c.reemplazo));
        EXPECT_EQ(leer(archivo), c.despues) << c.antes.toStdString();
    }
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.txt"}) << "no work copy left beside it";
}

TEST_F(ReemplazarTextoTest, KeepsTheEncodingOfTheFile) {
    // The letter ñ takes one byte in Windows-1252 and two in UTF-8, so comparing bytes shows
    // whether the file was written back in the encoding it had.
    escribir(archivo, platform::TextCodec::toWindows1252("Año ñandú\r\n"));
    mMainTramvale::ReemplazarTextoEnArchivo(archivo, "ñandú", "Ñandú");
    EXPECT_EQ(leer(archivo), platform::TextCodec::toWindows1252("Año Ñandú\r\n"));
    escribir(archivo, QString("Año ñandú\r\n").toUtf8());
    mMainTramvale::ReemplazarTextoEnArchivo(archivo, "Año", "Mes");
    EXPECT_EQ(leer(archivo), QString("Mes ñandú\r\n").toUtf8());
}

TEST_F(ReemplazarTextoTest, AMissingFileIsReportedAndNothingIsCreated) {
    mMainTramvale::ReemplazarTextoEnArchivo(dir.file("falta.txt"), "a", "b");
    // Asserted rather than expected, since the next checks index the first dialog.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].style, platform::MsgStyle::Exclamation);
    EXPECT_EQ(dialogs.shown()[0].title, "");
    EXPECT_FALSE(dialogs.shown()[0].text.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}
