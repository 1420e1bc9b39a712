#include "common/ConsultasFixture.h"

#include "generation/NumeroLibre.h"

namespace {

using consultastest::Base;

// The stock exits' series (type 5, letter X, point of sale 9999) of company 2, branch 1, asked for
// while the program's current company is 1.
class NumeroLibreTest : public consultastest::ConsultasAmbasBases {
protected:
    void tomar(int empresa, int boca, int desde, int hasta) {
        for (int n = desde; n <= hasta; ++n)
            ejecutar(QStringLiteral(
                         "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero) "
                         "VALUES (%1, %2, 1, 5, 'X', %3, %4)")
                         .arg(++m_nro)
                         .arg(empresa)
                         .arg(boca)
                         .arg(n));
    }
    std::int32_t siguiente() {
        sesion.EmpresaActual = 1;
        sesion.SucursalActual = 1;
        sesion.ArmarFiltroEmpresaSucursal();
        return NumeroLibre::Siguiente(*conexion, {5, 9999, QStringLiteral("X"), 2, 1});
    }
    int m_nro = 0;
};

TEST_P(NumeroLibreTest, TheStockExitSeriesOfTheDestinationCompanyGivesItsNextNumber) {
    EXPECT_EQ(siguiente(), 1);
    tomar(2, 9999, 1, 3);
    tomar(1, 9999, 4, 6);  // the current company's exits are another series
    tomar(2, 1, 4, 4);     // and so are the exits of another point of sale
    EXPECT_EQ(siguiente(), 4);
}

INSTANTIATE_TEST_SUITE_P(Bases, NumeroLibreTest, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
