#include "common/ConsultasFixture.h"

#include "generation/NumeroLibre.h"
#include "vouchers/clsComprobantes.h"

namespace {

using consultastest::Base;

// Stock exits (type 5, letter X, point of sale 9999): company 2 holds numbers 1 to 3 of the series;
// the current company 1 holds the numbers `tomados` of it.
class NumeroLibreTest : public consultastest::ConsultasAmbasBases {
protected:
    void tomar(int empresa, int desde, int hasta) {
        QStringList filas;
        for (int n = desde; n <= hasta; ++n)
            filas << QStringLiteral("(%1, %2, 1, 5, 'X', 9999, %3)").arg(++m_nro).arg(empresa).arg(n);
        ejecutar(
            QStringLiteral("INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero) "
                           "VALUES ") +
            filas.join(','));
    }
    std::int32_t siguiente() {
        sesion.EmpresaActual = 1;
        sesion.SucursalActual = 1;
        sesion.ArmarFiltroEmpresaSucursal();
        clsComprobantes c;
        return NumeroLibre::Siguiente(c, 5, 9999, QStringLiteral("X"), 2, 1);
    }
    int m_nro = 0;
};

TEST_P(NumeroLibreTest, TheNumberAfterTheSeriesMovesPastTheCurrentCompanysTakenNumbers) {
    tomar(2, 1, 3);
    EXPECT_EQ(siguiente(), 4);
    tomar(1, 4, 6);
    EXPECT_EQ(siguiente(), 7);
}

TEST_P(NumeroLibreTest, TheSearchEndsAfterItsBoundOfTakenNumbers) {
    tomar(2, 1, 3);
    tomar(1, 4, 4 + NumeroLibre::Intentos + 5);
    EXPECT_EQ(siguiente(), 4 + NumeroLibre::Intentos);
}

INSTANTIATE_TEST_SUITE_P(Bases, NumeroLibreTest, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
