// The date-range filter: its modes, the dates it reads, its checks and the condition it writes.
#include "controls/EntreFechas.h"
#include "controls/InputBox.h"
#include "controls/PropertyBag.h"
#include "controls/frmCalendario.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/ErrorState.h"
#include "support/Captura.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QGroupBox>
#include <QRadioButton>

namespace {

// The clock stands at 15 March 2024, which fixes the dates the control fills in by itself. The
// clock is shared by the process, so TearDown puts the real one back.
class Fechas : public ::testing::Test {
protected:
    void SetUp() override { platform::Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(9, 30))); }
    void TearDown() override { platform::Clock::reset(); }
    platform::ScriptedDialogService dialogos;
};

TEST_F(Fechas, ANewControlFiltersUpToToday) {
    EntreFechas e;
    EXPECT_TRUE(e.optFechas[0]->isChecked());
    EXPECT_TRUE(e.TodasLasFechas());
    EXPECT_EQ(e.ibxHastaFecha->Text(), "15/03/2024");
    EXPECT_FALSE(e.fraFechas->isEnabled());
    EXPECT_FALSE(e.ibxFecha[0]->Enabled());
    EXPECT_FALSE(e.ibxFecha[1]->Enabled());
    EXPECT_EQ(e.ibxFecha[0]->Text(), "");
    EXPECT_EQ(e.ibxFecha[1]->Text(), "");
    // With no lower date in force the range starts on 1 January 1970, but the condition below
    // writes the upper bound alone.
    EXPECT_EQ(e.FechaDesde(), QDate(1970, 1, 1));
    EXPECT_EQ(e.FechaHasta(), QDate(2024, 3, 15));
    EXPECT_EQ(e.GetSQL("F", "Fecha"), "( F.Fecha <= DATEVALUE('15/03/2024'))");
    e.SetFechaDesde(QDate(2020, 1, 1));
    EXPECT_EQ(e.ibxFecha[0]->Text(), "") << "a disabled field ignores the date";
    e.show();
    testsupport::Capturar(&e, "EntreFechas_hasta");
}

// The captions as designed, colons and all, each wide enough to show whole; the frame's own caption
// lies under the period's button and is never drawn.
TEST_F(Fechas, CaptionsShowWholeAndTheFramesCaptionDoesNot) {
    EntreFechas e;
    e.show();
    const std::pair<QRadioButton *, const char *> opciones[] = {{e.optFechas[0], "Hasta Fecha :"},
                                                                {e.optFechas[1], "Período :"}};
    for (const auto &[opcion, texto] : opciones) {
        EXPECT_EQ(opcion->text(), QString::fromUtf8(texto));
        // At least as wide as Qt's own size hint, so the caption is not cut off with the font in
        // use.
        EXPECT_GE(opcion->width(), opcion->sizeHint().width()) << texto;
        EXPECT_LE(opcion->geometry().right(), e.picFechas->width()) << texto;
    }
    EXPECT_LT(e.optFechas[0]->geometry().right(), e.ibxHastaFecha->x()) << "clear of the date box";
    EXPECT_EQ(e.ibxFecha[0]->Caption(), "Desde:");
    EXPECT_EQ(e.ibxFecha[1]->Caption(), "Hasta:");
    EXPECT_TRUE(e.fraFechas->title().isEmpty());
    // The name the frame does not draw is still offered to assistive tools.
    EXPECT_EQ(e.fraFechas->accessibleName(), "Fechas");
}

TEST_F(Fechas, APeriodFromTheFirstOfTheMonthToToday) {
    EntreFechas e;
    e.SetTodas(false);
    EXPECT_FALSE(e.TodasLasFechas());
    EXPECT_TRUE(e.fraFechas->isEnabled());
    EXPECT_FALSE(e.ibxHastaFecha->Enabled());
    EXPECT_EQ(e.ibxFecha[0]->Text(), "01/03/2024");
    EXPECT_EQ(e.ibxFecha[1]->Text(), "15/03/2024");
    // The long run of spaces before AND is part of the text the control writes and is compared as
    // it stands.
    const QString esperado =
        "( F.Fecha BETWEEN DATEVALUE('01/03/2024')                           AND DATEVALUE('15/03/2024') )";
    EXPECT_EQ(e.GetSQL("F", "Fecha"), esperado);
    // The prefix may come with its dot or without it; both give the same condition.
    EXPECT_EQ(e.GetSQL("F.", "Fecha"), esperado) << "no second dot";
    e.SetFechaDesde(QDate(2023, 12, 1));
    e.SetFechaHasta(QDate(2024, 1, 31));
    EXPECT_EQ(e.FechaDesde(), QDate(2023, 12, 1));
    EXPECT_EQ(e.FechaHasta(), QDate(2024, 1, 31));
    // The period is already selected, yet the call fills the dates in again, so a caller must set
    // its own dates after SetTodas, not before.
    e.SetTodas(false);
    EXPECT_EQ(e.ibxFecha[0]->Text(), "01/03/2024") << "selecting the period again puts the month back";
    EXPECT_EQ(e.ibxFecha[1]->Text(), "15/03/2024");
    e.show();
    testsupport::Capturar(&e, "EntreFechas_periodo");
}

// With the long date on, the upper bound is the day after the one entered, in the condition and in
// FechaHasta alike: 31 December 2024 becomes 1 January 2025. The lower bound stays where it is.
TEST_F(Fechas, TheLongDateMovesTheUpperBoundOneDay) {
    EntreFechas e;
    e.SetUsaFechaLarga(true);
    e.SetFechaHasta(QDate(2024, 12, 31));
    EXPECT_EQ(e.GetSQL("", "Fecha"), "( Fecha <= DATEVALUE('01/01/2025'))");
    EXPECT_EQ(e.FechaHasta(), QDate(2025, 1, 1));
    e.SetTodas(false);
    EXPECT_EQ(
        e.GetSQL("", "Fecha"),
        "( Fecha BETWEEN DATEVALUE('01/03/2024')                           AND DATEVALUE('16/03/2024') )");
    // Adding a day needs a date, so an empty field raises an error here instead of giving an open
    // range.
    e.ibxFecha[1]->SetText("");
    EXPECT_THROW(e.GetSQL("", "Fecha"), platform::VbError) << "no upper date to move";
    EXPECT_THROW(e.FechaHasta(), platform::VbError);
}

// Each failed check shows one message, for the first wrong field: with both empty only "Desde" is
// named, and "Hasta" once the first is filled. The valid pair adds no message, so three texts are
// expected from four checks.
TEST_F(Fechas, ValidatedNamesTheFirstFieldAtFault) {
    EntreFechas e;
    e.SetTodas(false);
    e.ibxFecha[0]->SetText("");
    e.ibxFecha[1]->SetText("");
    EXPECT_FALSE(e.Validated());
    e.ibxFecha[0]->SetText("01/02/24");
    EXPECT_FALSE(e.Validated());
    // Two-digit years are accepted, and this day exists because 2024 is a leap year.
    e.ibxFecha[1]->SetText("29/02/24");
    EXPECT_TRUE(e.Validated());
    // In the other mode the check looks at the single date box, though its message names the field
    // in the same words.
    e.SetTodas(true);
    e.ibxHastaFecha->SetText("");
    EXPECT_FALSE(e.Validated());
    const QStringList esperados{"Valor incorrecto en el campo  Desde Fecha",
                                "Valor incorrecto en el campo  Hasta Fecha",
                                "Valor incorrecto en el campo  Hasta Fecha"};
    EXPECT_EQ(dialogos.texts(), esperados);
    for (const auto &mostrado : dialogos.shown()) {
        EXPECT_EQ(mostrado.style, 48);
        EXPECT_EQ(mostrado.title, "");
    }
}

TEST_F(Fechas, F1PicksTheDateFromTheCalendar) {
    EntreFechas e;
    // Stands in for showing the calendar, which would wait for a user. Cells count from 0 with
    // Sunday first: 1 March 2024 is a Friday, cell 5, so the 10th is cell 14.
    e.MostrarCalendario = [](frmCalendario &c) { c.ClickDia(14); };  // the 10th of March 2024
    e.ElegirFecha(e.ibxHastaFecha);
    EXPECT_EQ(e.ibxHastaFecha->Text(), "10/03/2024");
    e.MostrarCalendario = [](frmCalendario &c) { c.close(); };
    e.ElegirFecha(e.ibxHastaFecha);
    EXPECT_EQ(e.ibxHastaFecha->Text(), "10/03/2024") << "nothing picked, nothing written";
}

// The bag stays empty while the flag has its default, so reading an absent name must give that
// default back.
TEST_F(Fechas, OnlyTheLongDateFlagIsStored) {
    EntreFechas e;
    controls::PropertyBag bolsa;
    e.WriteProperties(bolsa);
    EXPECT_TRUE(bolsa.names().isEmpty()) << "the default is not stored";
    e.SetUsaFechaLarga(true);
    e.WriteProperties(bolsa);
    EXPECT_EQ(bolsa.names(), QStringList({"UsaFechaLarga"}));
    EntreFechas leida;
    leida.ReadProperties(bolsa);
    EXPECT_TRUE(leida.UsaFechaLarga());
}

}  // namespace
