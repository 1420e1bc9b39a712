// The two-row header's reading of whether a work row's prices include VAT, on SQLite and on the
// MySQL test server.
#include "common/ConsultasFixture.h"
#include "demo/DemoRows.h"
#include "generation/LecturasCorrida.h"
#include "generation/PrecioConIvaLista.h"

namespace {

using consultastest::Base;

class PrecioConIva : public consultastest::ConsultasAmbasBases {
protected:
    void SetUp() override {
        ConsultasAmbasBases::SetUp();
        if (IsSkipped()) return;
        lista(901, QStringLiteral("S"));
        lista(902, QStringLiteral("N"));
        lista(903, QVariant());
    }
    void lista(int id, const QVariant &ivaIncluido) {
        demo::insertar(*conexion, "Listas_Precios",
                       {{"IdLista", id}, {"Empresa", 1}, {"IvaIncluido", ivaIncluido}});
    }
};

TEST_P(PrecioConIva, TheRowsListDecidesAMissingListKeepsTheFlagAndTheAnalysisAlwaysIncludesVat) {
    struct Caso {
        QVariant idLista;
        bool analisis;
        bool antes;
        bool despues;
    };
    const Caso casos[] = {
        {901, false, false, true},                                    // the list includes VAT
        {902, false, true, false},                                    // it does not
        {903, false, true, false},                                    // a Null flag reads "N"
        {904, false, true, true},                                     // no such list: the flag stays
        {904, false, false, false}, {QVariant(), false, true, true},  // no list on the row
        {902, true, false, true},                                     // the billing analysis
        {904, true, false, true},
    };
    // One run's reads for every case: a list read once answers alike the next time.
    LecturasCorrida lecturas;
    for (const Caso &c : casos) {
        bool flag = c.antes;
        PrecioConIvaLista::DosFilas(lecturas, *conexion, c.idLista, c.analisis, flag);
        EXPECT_EQ(flag, c.despues) << c.idLista.toString().toStdString() << " " << c.analisis << " "
                                   << c.antes;
    }
}

INSTANTIATE_TEST_SUITE_P(Bases, PrecioConIva, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
