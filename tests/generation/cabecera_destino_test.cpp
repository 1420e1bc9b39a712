/*
 * Checks how the header of a generated voucher is put together from the main window's values, the
 * first row of a group and a set of services. UnaFila is tried for a single destination row and
 * DosFilas, which also takes the row's index, for two. The fixture lays down one base state; a
 * test changes it and asks for the header again, so every expectation depends on the changes made
 * before it. Where today's date matters the clock is fixed, and as it is shared by the whole
 * process it is reset at the end.
 */
#include "generation/CabeceraDestino.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"

#include <gtest/gtest.h>

namespace {

using CabeceraDestino::Cabecera;
using CabeceraDestino::FilaTramelo;

// The members are public because the case table's lambdas reach them through a Cabeceras
// reference, which a test's derived class could not do if they were protected.
class Cabeceras : public ::testing::Test {
public:
    void SetUp() override {
        v.ibxDestinoLetra = {"B", ""};
        v.ibxFecha = "29/11/26";
        v.ibxDestinoBoca = {"0003", ""};
        v.ibxObs = "Entregar";
        v.cboMediodePago = {2, -1};
        v.cboTipoDestino = {11, -1};
        v.chkAfectaStock = true;
        fila.IdCliente = 4;
        fila.IVA_Tipo = 5;
        fila.IdVendedor = 3;
        fila.IdLista = 7;
        fila.DescuentoPorc = 2.5;
        fila.NroInterno = 900;
        // Only customer 4 has a letter; any other gets an empty text, which the automatic letter
        // case relies on.
        servicios.letraDelCliente = [](std::int32_t cliente) {
            return cliente == 4 ? QString("A") : QString();
        };
        // Counts the requests, and answers 1 so that it can be told from the row's own list 7.
        servicios.listaPrincipal = [this] {
            ++listasPedidas;
            return 1;
        };
        servicios.textoNumeroOrigen = [](std::int32_t nro) { return QString("X 0003- %1").arg(nro); };
    }
    // Reads the members at the moment of the call, so changes must come before it.
    Cabecera cabecera() { return CabeceraDestino::UnaFila(v, fila, servicios); }

    ValoresVentanaPrincipal v;
    FilaTramelo fila;
    CabeceraDestino::Servicios servicios;
    int listasPedidas = 0;
};

TEST_F(Cabeceras, TheFirstDestinationRowAndTheGroupsFirstRow) {
    const Cabecera c = cabecera();
    EXPECT_EQ(c.IdCliente, 4);
    EXPECT_EQ(c.Letra, "B");
    EXPECT_EQ(c.CalculaIVA, "S");
    EXPECT_EQ(c.Fecha, platform::CDate("29/11/2026"));
    EXPECT_EQ(c.FechaIva, c.Fecha);
    EXPECT_EQ(c.Vencimiento, c.Fecha);
    EXPECT_EQ(c.TipoIVA, 5);
    // The box's text "0003" is read as a number.
    EXPECT_EQ(c.Boca, 3);
    EXPECT_EQ(c.IdVendedor, 3);
    // The row's list wins, although the main one was asked for as well.
    EXPECT_EQ(c.IdListaDePrecios, 7);
    EXPECT_EQ(listasPedidas, 1);  // asked for every header
    // The row's 2.5 becomes text with a decimal comma.
    EXPECT_EQ(c.DescuentoGeneral, "2,5");
    EXPECT_FALSE(c.RecargoGeneral);
    EXPECT_EQ(c.Observaciones, "PC   Entregar");
    EXPECT_EQ(c.CondicionVenta, 2);
    EXPECT_EQ(c.Tipo, 11);
    EXPECT_TRUE(c.AfectaStock);
}

TEST_F(Cabeceras, LetterSellerListDiscountSurchargeAndObservationByCase) {
    // Each case changes the fixture it is handed and judges the header with a single bool, so a
    // failure is told apart only by the case's name.
    struct Caso {
        const char *nombre;
        std::function<void(Cabeceras &)> preparar;
        std::function<bool(const Cabecera &)> cumple;
    };
    const std::vector<Caso> casos = {
        {"automatic letter", [](Cabeceras &t) { t.v.chkLetraAutomatica = true; },
         [](const Cabecera &c) { return c.Letra == "A" && c.LetraAutomatica; }},
        {"automatic letter, customer without one",
         [](Cabeceras &t) {
             // Customer 9 gets an empty letter from the service, and the header falls back to X.
             t.v.chkLetraAutomatica = true;
             t.fila.IdCliente = 9;
         },
         [](const Cabecera &c) { return c.Letra == "X"; }},
        {"X without tax effect",
         [](Cabeceras &t) {
             // Both are needed to drop the VAT: the next case keeps "N" but has letter A, and
             // still gets "S".
             t.v.ibxDestinoLetra[0] = "X";
             t.servicios.afectaGravamen = "N";
         },
         [](const Cabecera &c) { return c.CalculaIVA == "N"; }},
        {"A without tax effect keeps VAT",
         [](Cabeceras &t) {
             t.v.ibxDestinoLetra[0] = "A";
             t.servicios.afectaGravamen = "N";
         },
         [](const Cabecera &c) { return c.CalculaIVA == "S"; }},
        {"seller box visible with its tag",
         [](Cabeceras &t) {
             // A visible box overrides the row's seller 3; with an empty tag it gives -1 rather
             // than going back to the row.
             t.v.ibxVendedorVisible = true;
             t.v.ibxVendedorTag = "2";
         },
         [](const Cabecera &c) { return c.IdVendedor == 2; }},
        {"seller box visible without tag", [](Cabeceras &t) { t.v.ibxVendedorVisible = true; },
         [](const Cabecera &c) { return c.IdVendedor == -1; }},
        {"hidden seller box, row without seller", [](Cabeceras &t) { t.fila.IdVendedor = QVariant(); },
         [](const Cabecera &c) { return c.IdVendedor == 1; }},
        {"row without price list", [](Cabeceras &t) { t.fila.IdLista = QVariant(); },
         [](const Cabecera &c) { return c.IdListaDePrecios == 1; }},
        {"manual discount",
         [](Cabeceras &t) {
             t.v.chkDescuento = true;
             t.v.ibxDtoGral = "12,5";
         },
         [](const Cabecera &c) { return c.DescuentoGeneral == "12,5"; }},
        {"row without discount", [](Cabeceras &t) { t.fila.DescuentoPorc = QVariant(); },
         [](const Cabecera &c) { return c.DescuentoGeneral == "0"; }},
        {"category r/ in lower case",
         [](Cabeceras &t) {
             // The category is matched regardless of case, and only then does the surcharge hold a
             // value.
             t.v.ibxLetraTic = "r/";
             t.v.ibxPorcentajeRecargo = "7,5";
         },
         [](const Cabecera &c) { return c.RecargoGeneral && *c.RecargoGeneral == "7,5"; }},
        {"duplicate mode", [](Cabeceras &t) { t.v.optDuplica = true; },
         [](const Cabecera &c) { return c.Observaciones == "X 0003- 900"; }},
    };
    for (const Caso &caso : casos) {
        // Each case starts from the base state: what it changed is put back below. The check is an
        // EXPECT, so a failed case is restored too.
        const auto v0 = v;
        const auto fila0 = fila;
        const auto servicios0 = servicios;
        caso.preparar(*this);
        EXPECT_TRUE(caso.cumple(cabecera())) << caso.nombre;
        v = v0;
        fila = fila0;
        servicios = servicios0;
    }
}

TEST_F(Cabeceras, TheTwoRowPathByCase) {
    // Fecha takes the clock's date and time here, while FechaIva and Vencimiento take the window's
    // 29/11/26.
    platform::Clock::setFixed(QDateTime(QDate(2026, 11, 30), QTime(9, 0)));
    v.ibxDestinoLetra = {"b", "X"};
    v.ibxDestinoBoca = {"1", "2"};
    v.cboMediodePago = {0, 2};
    v.cboTipoDestino = {1, 11};
    v.ibxLetraTic = "R/";
    v.ibxPorcentajeRecargo = "5";
    fila.Tipo = 13;
    fila.Letra = "X";
    fila.Boca = 1;
    fila.Numero = 123;
    const Cabecera fila0 = CabeceraDestino::DosFilas(v, 0, fila, servicios);
    EXPECT_EQ(fila0.Letra, "B");
    EXPECT_EQ(fila0.Fecha, QDateTime(QDate(2026, 11, 30), QTime(9, 0)));
    EXPECT_EQ(fila0.FechaIva, platform::CDate("29/11/2026"));
    EXPECT_EQ(fila0.Vencimiento, fila0.FechaIva);
    // The same category that brings a surcharge with one destination row brings none here, though
    // it shows in the observation.
    EXPECT_FALSE(fila0.RecargoGeneral);
    EXPECT_EQ(fila0.Observaciones, "PC-R/   Entregar");
    EXPECT_EQ(fila0.CondicionVenta, 0);
    const Cabecera fila1 = CabeceraDestino::DosFilas(v, 1, fila, servicios);
    EXPECT_EQ(fila1.Boca, 2);
    EXPECT_EQ(fila1.Tipo, 11);
    EXPECT_EQ(fila1.CondicionVenta, 2);

    // From here on the changes pile up: each check keeps the settings of those before it.
    v.chkLetraAutomatica = true;
    servicios.afectaGravamen = "N";
    EXPECT_EQ(CabeceraDestino::DosFilas(v, 0, fila, servicios).Letra, "A");
    const Cabecera x = CabeceraDestino::DosFilas(v, 1, fila, servicios);
    // The second row keeps its X; only the first took the customer's letter.
    EXPECT_EQ(x.Letra, "X");
    EXPECT_FALSE(x.LetraAutomatica);
    EXPECT_EQ(x.CalculaIVA, "N");

    v.ibxVendedorVisible = true;
    // With an empty tag this path gives seller 1, where UnaFila gives -1.
    EXPECT_EQ(CabeceraDestino::DosFilas(v, 0, fila, servicios).IdVendedor, 1);
    v.optDuplica = true;
    const Cabecera duplicado = CabeceraDestino::DosFilas(v, 0, fila, servicios);
    // Built from the row's own type, letter, point of sale and number, padded to four and eight
    // digits; the service's text would have been "X 0003- 900".
    EXPECT_EQ(duplicado.Observaciones, "Comp. Origen: PED X 0001-00000123");
    EXPECT_EQ(duplicado.CalculaIVA, "N");
    v.optUno = true;
    // With optUno set the observation is empty, even though optDuplica is still on.
    EXPECT_EQ(CabeceraDestino::DosFilas(v, 0, fila, servicios).Observaciones, "");
    platform::Clock::reset();
}

// The window's date is read once for the run; another text, or another day for a date written
// without its year, is read anew.
TEST(FechaDeLaVentana, ReadAgainWhenTheTextOrTheDayChanges) {
    ValoresVentanaPrincipal v;
    v.ibxDestinoLetra = {"B", ""};
    v.ibxDestinoBoca = {"1", ""};
    FilaTramelo fila;
    fila.IdCliente = 4;
    const CabeceraDestino::Servicios servicios;
    // Captures by reference, so each call sees the current text and clock.
    const auto fecha = [&] { return CabeceraDestino::UnaFila(v, fila, servicios).Fecha; };
    // A minute before the year ends, so that the later move to 00:01 changes both day and year.
    platform::Clock::setFixed(QDateTime(QDate(2026, 12, 31), QTime(23, 59)));
    v.ibxFecha = "29/11/26";
    EXPECT_EQ(fecha(), QDateTime(QDate(2026, 11, 29), QTime(0, 0)));
    v.ibxFecha = "30/11/26";
    EXPECT_EQ(fecha(), QDateTime(QDate(2026, 11, 30), QTime(0, 0)));
    EXPECT_EQ(CabeceraDestino::DosFilas(v, 0, fila, servicios).FechaIva,
              QDateTime(QDate(2026, 11, 30), QTime(0, 0)));
    v.ibxFecha = "15/03";
    EXPECT_EQ(fecha(), QDateTime(QDate(2026, 3, 15), QTime(0, 0)));
    // The text stays "15/03"; only the day moves, and the missing year must now come out as 2027.
    platform::Clock::setFixed(QDateTime(QDate(2027, 1, 1), QTime(0, 1)));
    EXPECT_EQ(fecha(), QDateTime(QDate(2027, 3, 15), QTime(0, 0)));
    // A day that does not exist throws instead of giving back the date read before.
    v.ibxFecha = "31/02/26";
    EXPECT_THROW(fecha(), platform::VbError);
    platform::Clock::reset();
}

}  // namespace
