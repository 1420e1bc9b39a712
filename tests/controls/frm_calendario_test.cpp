// The month calendar: the grid of each month, the year's bounds, picking and accepting a day.
#include "controls/Twips.h"
#include "controls/frmCalendario.h"
#include "platform/runtime/Clock.h"
#include "session/TextosCompartidos.h"
#include "support/Captura.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace {

class Calendario : public ::testing::Test {
protected:
    void SetUp() override { platform::Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 0))); }
    void TearDown() override { platform::Clock::reset(); }

    // The cells that show a number: first and last cell, and the last day.
    static std::tuple<int, int, int> Ocupadas(const frmCalendario &c) {
        int primera = -1, ultima = -1, dias = 0;
        for (int k = 0; k < frmCalendario::Celdas; ++k)
            if (c.NumeroEnCelda(k) > 0) {
                if (primera < 0) primera = k;
                ultima = k;
                dias = c.NumeroEnCelda(k);
            }
        return {primera, ultima, dias};
    }
    static void IrA(frmCalendario &c, int anio, int mes) {
        c.txtYear->setText(QString::number(anio));
        c.SalirDelAnio();
        c.cboMonth->setCurrentIndex(mes - 1);
        c.ElegirMes();
    }
};

TEST_F(Calendario, OpensOnTodayWithTheMonthUnderItsWeekdays) {
    ModoBusqueda = "algo";
    frmCalendario c;
    EXPECT_TRUE(ModoBusqueda.isEmpty());
    EXPECT_EQ(c.txtYear->text(), "2024");
    EXPECT_EQ(c.cboMonth->count(), 12);
    EXPECT_EQ(c.cboMonth->currentData().toInt(), 3);
    // 1 March 2024 was a Friday.
    EXPECT_EQ(c.lblDaysHeader[5]->text(), "Vie");
    EXPECT_EQ(c.lblDays[5]->text(), "1");
    EXPECT_EQ(c.lblDays[35]->text(), "31");
    EXPECT_TRUE(c.lblDays[4]->text().isEmpty());
    EXPECT_TRUE(c.lblDays[36]->text().isEmpty());
    EXPECT_EQ(c.SelectedDate(), QDate(2024, 3, 15));
    EXPECT_FALSE(c.SeleccionoAlgo());
    EXPECT_FALSE(c.picSelectedDay->isHidden());
    EXPECT_EQ(c.lblSelectedDay->text(), "15");
    // The marker sits over day 15's cell (cell 19), 25 and 20 twips up and left of it.
    const QRect celda = c.lblDays[19]->geometry();
    EXPECT_EQ(c.picSelectedDay->pos(),
              QPoint(celda.left() - controls::APixeles(25), celda.top() - controls::APixeles(20)));
    c.show();
    testsupport::Capturar(&c, "frmCalendario_marzo_2024");
}

TEST_F(Calendario, EachMonthFillsItsCells) {
    struct Caso {
        int anio, mes, primera, ultima, dias;
    };
    const Caso casos[] = {
        {2026, 2, 0, 27, 28},   // starts on a Sunday, 28 days
        {2025, 3, 6, 36, 31},   // starts on a Saturday, 31 days
        {2024, 2, 4, 32, 29},   // leap year
        {2023, 2, 3, 30, 28},   // common year
        {1900, 1, 1, 31, 31},   // the first year the box takes
        {9998, 12, 2, 32, 31},  // the last
    };
    frmCalendario c;
    for (const Caso &caso : casos) {
        IrA(c, caso.anio, caso.mes);
        EXPECT_EQ(Ocupadas(c), std::make_tuple(caso.primera, caso.ultima, caso.dias))
            << caso.anio << "-" << caso.mes;
        EXPECT_EQ(c.SelectedDate(), QDate(caso.anio, caso.mes, 1)) << "the marker goes to day 1";
        EXPECT_EQ(c.lblSelectedDay->text(), "1");
    }
}

TEST_F(Calendario, TheYearStaysBetween1900And9998) {
    frmCalendario c;
    c.txtYear->setText("1850");
    c.SalirDelAnio();
    EXPECT_EQ(c.txtYear->text(), "1900");
    c.MoverAnio(0);
    EXPECT_EQ(c.txtYear->text(), "1900");
    c.MoverAnio(1);
    EXPECT_EQ(c.txtYear->text(), "1901");
    c.txtYear->setText("12000");
    c.SalirDelAnio();
    EXPECT_EQ(c.txtYear->text(), "9998");
    c.MoverAnio(1);
    EXPECT_EQ(c.txtYear->text(), "9998");
    c.MoverAnio(0);
    EXPECT_EQ(c.txtYear->text(), "9997");
    EXPECT_EQ(c.SelectedDate(), QDate(9997, 3, 1));
}

TEST_F(Calendario, AClickPicksADayAndADoubleClickAccepts) {
    frmCalendario c;
    c.ClickDia(4);  // empty cell before the 1st
    EXPECT_FALSE(c.SeleccionoAlgo());
    EXPECT_EQ(c.SelectedDate(), QDate(2024, 3, 15));
    c.ClickDia(14);
    EXPECT_TRUE(c.SeleccionoAlgo());
    EXPECT_EQ(c.SelectedDate(), QDate(2024, 3, 10));
    EXPECT_EQ(c.lblSelectedDay->text(), "10");
    c.DobleClickMarcador();
    EXPECT_EQ(ModoBusqueda, "10/03/2024");
    EXPECT_EQ(c.result(), QDialog::Accepted);
    // Still readable after it closed.
    EXPECT_EQ(c.SelectedDate(), QDate(2024, 3, 10));
}

TEST_F(Calendario, ClosingWithoutAClickPicksNothing) {
    frmCalendario c;
    c.show();
    c.close();
    EXPECT_FALSE(c.SeleccionoAlgo());
    EXPECT_TRUE(ModoBusqueda.isEmpty());
}

}  // namespace
