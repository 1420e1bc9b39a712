/*
 * Checks that the regional settings are judged correctly and that ConfigurarRegional puts them
 * right, saving the old values in the local INI file first. The fixture fixes the clock, scripts
 * the dialogs and keeps program folder and settings store in scopes.
 * VerificarConfiguracionRegional reports through its result and, if asked, a dialog, while
 * ConfigurarRegional reports through its result and an error text that the caller passes in.
 */
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/regional/RegionalSettings.h"
#include "platform/runtime/Clock.h"
#include "session/basRegional.h"
#include "session/fnGeneralesRegional.h"
#include "session/mMainTramvaleIni.h"
#include "support/ProgramFolderScope.h"
#include "support/UserConfigScope.h"

#include <gtest/gtest.h>

namespace Item = platform::RegionalSettings::Item;

namespace {

// The first test pairs these names with an array and a loop written for 8 entries, so a name added
// here needs both changed.
const char *kLocaleKeys[] = {"LOCALE_SSHORTDATE",      "LOCALE_SLONGDATE",   "LOCALE_SDECIMAL",
                             "LOCALE_STHOUSAND",       "LOCALE_STIMEFORMAT", "LOCALE_SMONDECIMALSEP",
                             "LOCALE_SMONTHOUSANDSEP", "LOCALE_SCURRENCY"};

class RegionalTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(10, 0))); }
    // The clock is shared by the whole process, so it has to be released for the tests that
    // follow.
    void TearDown() override { platform::Clock::reset(); }
    void set(std::uint32_t item, const QString &value) {
        ASSERT_TRUE(platform::RegionalSettings::setValue(item, value));
    }
    // These three settings alone are enough for the check to pass.
    void setArgentina() {
        set(Item::SSHORTDATE, "dd/MM/yyyy");
        set(Item::SDECIMAL, ",");
        set(Item::STHOUSAND, ".");
    }
    // Gives empty text when no dialog was shown, since back() on an empty list is not allowed.
    QString shownText() { return dialogs.shown().empty() ? QString() : dialogs.shown().back().text; }

    testsupport::ProgramFolderScope home;
    testsupport::UserConfigScope store;
    platform::ScriptedDialogService dialogs;
};

TEST_F(RegionalTest, FreshStoreOnAnotherLocaleFailsAndConfiguringFixesIt) {
    EXPECT_FALSE(fnGenerales::VerificarConfiguracionRegional(false));
    EXPECT_TRUE(dialogs.shown().empty());

    QString before[8];
    // Reads the keys before anything is configured. Getting the default back proves that the later
    // values were written by ConfigurarRegional.
    for (int i = 0; i < 8; ++i) before[i] = mMainTramvale::LeerIniLocal(kLocaleKeys[i], "sin guardar");
    // Must be read before the change, because afterwards the old value exists only in the local
    // INI file.
    const QString oldShortDate = basRegional::LeerLocale(Item::SSHORTDATE);
    const QString oldDecimal = basRegional::LeerLocale(Item::SDECIMAL);

    QString error;
    EXPECT_TRUE(basRegional::ConfigurarRegional(error));
    EXPECT_EQ(error, "");
    EXPECT_TRUE(fnGenerales::VerificarConfiguracionRegional(true));
    EXPECT_TRUE(dialogs.shown().empty());

    for (const QString &b : before) EXPECT_EQ(b, "sin guardar");
    EXPECT_EQ(mMainTramvale::LeerIniLocal("LOCALE_SSHORTDATE", ""), oldShortDate);
    EXPECT_EQ(mMainTramvale::LeerIniLocal("LOCALE_SDECIMAL", ""), oldDecimal);
    EXPECT_EQ(mMainTramvale::LeerIniLocal("LOCALE_STHOUSAND", ""), ",");
    EXPECT_EQ(mMainTramvale::LeerIniLocal("LOCALE_SCURRENCY", ""), "$");
    // The default can come back only if the key was not saved, so this covers the keys whose old
    // values are not compared above.
    for (const char *key : kLocaleKeys) EXPECT_NE(mMainTramvale::LeerIniLocal(key, "falta"), "falta") << key;

    EXPECT_EQ(basRegional::LeerLocale(Item::SLONGDATE), "dddd, d' de 'MMMM' de 'yyyy");
    EXPECT_EQ(basRegional::LeerLocale(Item::STIMEFORMAT), "HH:mm:ss");
    EXPECT_EQ(basRegional::LeerLocale(Item::SMONTHOUSANDSEP), ".");
}

// The date is checked before the numbers, so the row with both wrong gives the date message. The
// pattern must match exactly: other separators, a two-digit year or single-letter day and month
// all fail. An empty or blank thousands separator fails as well.
TEST_F(RegionalTest, WrongDateOrNumberSettingsFailWithTheirMessage) {
    const QString dateMessage = "El formato de la fecha configurado en Windows";
    const QString numberMessage = "El formato de los números configurado en Windows";
    struct Case {
        const char *shortDate, *decimal, *thousands;
        QString message;
    } cases[] = {
        {"d/M/yyyy", ",", ".", dateMessage},    {"dd/MM/yy", ",", ".", dateMessage},
        {"dd-MM-yyyy", ",", ".", dateMessage},  {"dd/MMM/yyyy", ",", ".", dateMessage},
        {"d/M/yyyy", ".", ",", dateMessage},    {"dd/MM/yyyy", ".", ",", numberMessage},
        {"dd/MM/yyyy", ",", "", numberMessage}, {"dd/MM/yyyy", ",", " ", numberMessage},
    };
    for (const Case &c : cases) {
        set(Item::SSHORTDATE, c.shortDate);
        set(Item::SDECIMAL, c.decimal);
        set(Item::STHOUSAND, c.thousands);
        // Clears the previous row's message, so that the count of one below belongs to this row.
        dialogs.clear();
        // The silent check must fail without a dialog; the second call, with true, shows exactly
        // one.
        EXPECT_FALSE(fnGenerales::VerificarConfiguracionRegional(false)) << c.shortDate << c.decimal;
        EXPECT_TRUE(dialogs.shown().empty());
        EXPECT_FALSE(fnGenerales::VerificarConfiguracionRegional(true));
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_TRUE(shownText().startsWith(c.message))
            << c.shortDate << c.decimal << shownText().toStdString();
        EXPECT_EQ(dialogs.shown()[0].style, 48);
        EXPECT_EQ(dialogs.shown()[0].title, "");
    }
}

// The expected text names dd/MM/yyyy twice, just as the message does, and is compared word for
// word.
TEST_F(RegionalTest, DateMessageIsTheWholeInstructionText) {
    set(Item::SSHORTDATE, "d/M/yy");
    EXPECT_FALSE(fnGenerales::VerificarConfiguracionRegional(true));
    EXPECT_EQ(
        shownText(),
        "El formato de la fecha configurado en Windows es diferente a la que requiere esta aplicación para "
        "funcionar correctamente. Dirigirse al botón 'Inicio', 'Configuración', 'Panel de Control', "
        "'Configuración regional'. En la solapa 'Configuración regional' elegir 'Español (Argentina)'; en "
        "la solapa 'Fecha' en el campo 'Formato de fecha corta' elegir el valor dd/MM/yyyy o el valor "
        "dd/MM/yyyy. Y luego volver a ejecutar este software.");
}

TEST_F(RegionalTest, BothChecksPassingShowNothing) {
    setArgentina();
    for (bool show : {false, true}) EXPECT_TRUE(fnGenerales::VerificarConfiguracionRegional(show));
    EXPECT_TRUE(dialogs.shown().empty());
}

// The error text is also an input: if it is not empty on entry, the result is false and the text
// is left alone, although the settings are applied, as the last check shows. Callers must pass an
// empty string to get a meaningful result.
TEST_F(RegionalTest, ConfiguringWithATextAlreadyThereIsNeverTrue) {
    QString error = "No se pudo cambiar la configuración regional del sistema operativo";
    EXPECT_FALSE(basRegional::ConfigurarRegional(error));
    EXPECT_EQ(error, "No se pudo cambiar la configuración regional del sistema operativo");
    EXPECT_TRUE(fnGenerales::VerificarConfiguracionRegional(false));
}

// Setting goes on after a failure and each new message replaces the one before. What counts is the
// order in which the items are set, not the order of the rejected list: with currency and short
// date both refused, the currency message remains.
TEST_F(RegionalTest, FailedSetsLeaveTheLastItemsMessage) {
    struct Case {
        QList<std::uint32_t> rejected;
        const char *error;
    } cases[] = {
        {{Item::STIMEFORMAT}, "Error al setear formato de hora."},
        {{Item::SCURRENCY, Item::SSHORTDATE}, "Error al setear símbolo de moneda."},
        {{Item::SLONGDATE, Item::STIMEFORMAT}, "Error al setear formato de hora."},
    };
    for (const Case &c : cases) {
        // Each row gets a new store, so values set successfully by the row before cannot carry
        // over.
        testsupport::UserConfigScope fresh;
        platform::RegionalSettings::setRejectedItemsForTests(c.rejected);
        QString error;
        EXPECT_FALSE(basRegional::ConfigurarRegional(error));
        EXPECT_EQ(error, c.error);
    }
}

// The message meant here is a dialog: none is shown, but the error text is still filled in for the
// caller.
TEST_F(RegionalTest, AWrongSeparatorAfterTheSetGivesFalseWithoutMessage) {
    platform::RegionalSettings::setRejectedItemsForTests({Item::SMONDECIMALSEP});
    QString error;
    EXPECT_FALSE(basRegional::ConfigurarRegional(error));
    EXPECT_EQ(error, "Error al setear separador de decimales de moneda.");
    EXPECT_TRUE(dialogs.shown().empty());
}

}  // namespace
