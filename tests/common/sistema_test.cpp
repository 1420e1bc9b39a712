/*
 * Checks small system helpers: days in a month, seconds since 1970, existence of files and
 * folders, choosing a folder and registering a server. The path tests work in a temporary folder
 * prepared by `ExistenciaTest`, and the dialog tests queue the answers beforehand in a scripted
 * service. The month test that needs a current year fixes the shared clock and releases it at the
 * end.
 */
#include "common/basFuncionesCompartidas.h"
#include "common/basGeneralFunctions.h"
#include "common/basRegisterServer.h"
#include "common/basSelectFolder.h"
#include "common/basVornCommonSistema.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/runtime/Clock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTimeZone>

namespace {

// Leaves an empty file, closed when `f` is destroyed. A failed assertion returns from this
// function only, so the calling `SetUp` would go on.
void crearArchivo(const QString &ruta) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

}  // namespace

TEST(DiasDelMes, CountsTheDaysOfEachMonthWithGregorianLeapYears) {
    struct Case {
        short mes, anio;
        int dias;
    };
    // Centuries are leap years only when divisible by 400, so February has 29 days in 2000 and 28
    // in 2100. Months outside 1 to 12 give 0 instead of an error.
    const Case cases[] = {{1, 2023, 31}, {2, 2024, 29}, {2, 2100, 28}, {2, 2000, 29},  {2, 2023, 28},
                          {4, 2024, 30}, {6, 2024, 30}, {9, 2024, 30}, {11, 2024, 30}, {12, 2024, 31},
                          {7, 2024, 31}, {8, 2024, 31}, {13, 2024, 0}, {0, 2024, 0},   {-1, 2024, 0}};
    for (const Case &c : cases) {
        // The year is passed by reference and may be replaced, so a copy is handed over and then
        // checked to be unchanged.
        short anio = c.anio;
        EXPECT_EQ(basVornCommon::DiasDelMes(c.mes, anio), c.dias) << c.mes << "/" << c.anio;
        EXPECT_EQ(anio, c.anio);
    }
}

TEST(DiasDelMes, YearZeroIsTheCurrentYearAndTheCallerReceivesIt) {
    // 2028 is a leap year, so the 29 below can only come from the fixed clock having replaced the
    // year 0.
    platform::Clock::setFixed(QDateTime(QDate(2028, 6, 1), QTime(10, 0)));
    short anio = 0;
    EXPECT_EQ(basVornCommon::DiasDelMes(2, anio), 29);
    EXPECT_EQ(anio, 2028);
    short otro = 0;
    EXPECT_EQ(basVornCommon::DiasDelMes(3, otro), 31);
    EXPECT_EQ(otro, 0) << "the year is only looked at for February";
    // The fixed time is shared by the whole process and would otherwise reach later tests.
    platform::Clock::reset();
}

TEST(TimeStamp, CountsSecondsSince1970AsWallClockTimes) {
    // The clock reading is counted as it stands, without converting from the local zone: one
    // minute before 1970 is -60 wherever the test runs.
    const std::pair<QDateTime, qint64> cases[] = {
        {QDateTime(QDate(1970, 1, 1), QTime(0, 0, 10)), 10},
        {QDateTime(QDate(1970, 1, 2), QTime(0, 0, 0)), 86400},
        {QDateTime(QDate(1969, 12, 31), QTime(23, 59, 0)), -60},
        {QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)), 1709629623},
        // Beyond 32 bits: the count goes on instead of failing.
        {QDateTime(QDate(2040, 1, 1), QTime(0, 0, 0)), 2208988800},
    };
    for (const auto &[momento, segundos] : cases)
        EXPECT_EQ(basGeneralFunctions::TimeStamp(momento), segundos) << momento.toString().toStdString();
}

TEST(TimeStamp, IgnoresTheTimeZoneOfTheMoment) {
    // The same reading, 01:00, in two zones must give the same 3600 seconds.
    const QDateTime utc(QDate(1970, 1, 1), QTime(1, 0), QTimeZone::utc());
    const QDateTime local(QDate(1970, 1, 1), QTime(1, 0));
    EXPECT_EQ(basGeneralFunctions::TimeStamp(utc), 3600);
    EXPECT_EQ(basGeneralFunctions::TimeStamp(local), 3600);
}

class ExistenciaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Creates both folders in one call, and has to come before the files, which cannot be
        // opened in a folder that does not exist.
        QDir(dir.path()).mkpath("Carpeta/Sub");
        crearArchivo(dir.file("Carpeta/Informe.txt"));
        crearArchivo(dir.file("Carpeta/.oculto"));
    }
    testsupport::TempDir dir;
};

TEST_F(ExistenciaTest, ExisteDirectorioOnlyForFolders) {
    EXPECT_TRUE(basVornCommon::ExisteDirectorio(dir.file("Carpeta")));
    // Backslashes and a different case must still find the folder, also where the file system
    // tells upper from lower case.
    EXPECT_TRUE(basVornCommon::ExisteDirectorio(dir.path() + "\\carpeta\\SUB"));
    EXPECT_FALSE(basVornCommon::ExisteDirectorio(dir.file("Carpeta/Informe.txt")));
    EXPECT_FALSE(basVornCommon::ExisteDirectorio(dir.file("Falta")));
    EXPECT_FALSE(basVornCommon::ExisteDirectorio(""));
}

TEST_F(ExistenciaTest, ExisteArchivoListsPlainFilesByPattern) {
    // Wildcards are accepted in the file name. Folders do not count even when named exactly, nor
    // does the hidden file, and a path that ends in a separator names no file.
    const std::pair<QString, bool> cases[] = {
        {dir.file("Carpeta/Informe.txt"), true},
        {dir.path() + "\\CARPETA\\informe.TXT", true},
        {dir.file("Carpeta/*.txt"), true},
        {dir.file("Carpeta/Inf?rme.*"), true},
        {dir.file("Carpeta/*.pdf"), false},
        {dir.file("Carpeta/Sub"), false},
        {dir.file("Carpeta"), false},
        {dir.file("Carpeta/.oculto"), false},
        {dir.file("Carpeta/"), false},
        {dir.file("Falta/*.*"), false},
        {"", false},
    };
    for (const auto &[ruta, existe] : cases)
        EXPECT_EQ(basVornCommon::ExisteArchivo(ruta), existe) << ruta.toStdString();
}

TEST_F(ExistenciaTest, ExisteCarpetaWithOrWithoutFinalSeparator) {
    EXPECT_TRUE(basFuncionesCompartidas::ExisteCarpeta(dir.file("Carpeta")));
    // The separator may be a backslash or a slash, and neither changes the answer.
    EXPECT_TRUE(basFuncionesCompartidas::ExisteCarpeta(dir.file("Carpeta") + "\\"));
    EXPECT_TRUE(basFuncionesCompartidas::ExisteCarpeta(dir.file("Carpeta/Sub/")));
    EXPECT_FALSE(basFuncionesCompartidas::ExisteCarpeta(dir.file("Falta")));
    EXPECT_FALSE(basFuncionesCompartidas::ExisteCarpeta(dir.file("Carpeta/Informe.txt")));
}

TEST(SeleccionarCarpeta, AnswersTheChosenFolderOrEmptyWhenCancelled) {
    platform::ScriptedDialogService dialogs;
    // Answers are used in the order they were queued; the empty one plays the part of a cancelled
    // dialog.
    dialogs.answerText("/srv/vorn");
    dialogs.answerText("");
    EXPECT_EQ(basSelectFolder::SeleccionarCarpeta(nullptr, "Elija la carpeta del servidor"), "/srv/vorn");
    EXPECT_EQ(basSelectFolder::SeleccionarCarpeta(nullptr, "Otra"), "");
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].kind, "folder");
    EXPECT_EQ(dialogs.shown()[0].text, "Elija la carpeta del servidor");
}

TEST(RegistrarServidor, AsksNothingAndWritesNothing) {
    platform::ScriptedDialogService dialogs;
    testsupport::TempDir dir;
    // The named file does not exist in the folder. The call must neither ask about that nor create
    // it, so the folder is still empty afterwards.
    basRegisterServer::RegistrarServidor(0, dir.file("msscript.ocx"), true);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}
