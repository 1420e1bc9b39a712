#include "DatosFixture.h"

#include "data/CampoRecordado.h"
#include "platform/db/Field.h"
#include "platform/db/Recordset.h"

using platform::db::Recordset;

namespace {

class CampoRecordadoTest : public datostest::DatosTest {
protected:
    void abrir(Recordset &rs, const char *tabla) {
        rs.open(QStringLiteral("SELECT * FROM %1 WHERE 1=2").arg(QLatin1String(tabla)), *compartida,
                platform::db::CursorType::Dynamic, platform::db::LockType::Optimistic);
    }
};

// The place remembered from one shape never names another column in a shape where the same name
// stands elsewhere, is missing, or is spelt in another case.
TEST_F(CampoRecordadoTest, AShapeOfOtherPlacesFindsTheFieldByItsName) {
    ejecutar(QStringLiteral("CREATE TABLE Primera (Numero LONG, Letra TEXT(1), Fecha DATETIME)"));
    ejecutar(QStringLiteral("CREATE TABLE Segunda (Fecha DATETIME, numero LONG)"));
    ejecutar(QStringLiteral("CREATE TABLE Tercera (Fecha DATETIME)"));
    const auto buscar = [](Recordset &rs, int veces) {
        std::vector<QString> nombres;
        for (int i = 0; i < veces; ++i) {
            nombres.push_back(data::CampoRecordado(rs, QStringLiteral("Numero")).name());
            nombres.push_back(data::CampoRecordado(rs, QStringLiteral("Fecha")).name());
        }
        return nombres;
    };
    Recordset primera;
    abrir(primera, "Primera");
    EXPECT_EQ(buscar(primera, 2), (std::vector<QString>{"Numero", "Fecha", "Numero", "Fecha"}));
    EXPECT_EQ(data::CampoRecordado(primera, QStringLiteral("Fecha")).index(), 2);
    Recordset segunda;
    abrir(segunda, "Segunda");
    EXPECT_EQ(buscar(segunda, 2), (std::vector<QString>{"numero", "Fecha", "numero", "Fecha"}));
    EXPECT_EQ(data::CampoRecordado(segunda, QStringLiteral("Fecha")).index(), 0);
    Recordset tercera;
    abrir(tercera, "Tercera");
    EXPECT_EQ(data::CampoRecordado(tercera, QStringLiteral("Fecha")).index(), 0);
    try {
        data::CampoRecordado(tercera, QStringLiteral("Numero"));
        ADD_FAILURE() << "a missing field was found";
    } catch (const platform::VbError &e) {
        EXPECT_EQ(e.number(), 3265);
    }
    // The first shape again: its places, not the last ones.
    Recordset otra;
    abrir(otra, "Primera");
    EXPECT_EQ(data::CampoRecordado(otra, QStringLiteral("Fecha")).index(), 2);
    EXPECT_EQ(data::CampoRecordado(otra, QStringLiteral("Numero")).index(), 0);
}

// A name is remembered by where its text lives: another text of the same length written there
// later is that other name, not the one found before.
TEST_F(CampoRecordadoTest, ANameRewrittenInPlaceFindsItsNewField) {
    ejecutar(QStringLiteral("CREATE TABLE Cuarta (Numero LONG, Barrio TEXT(10), Cuenta LONG)"));
    Recordset rs;
    abrir(rs, "Cuarta");
    QString nombre = QStringLiteral("Numero");
    nombre.reserve(16);
    const QChar *lugar = nombre.constData();
    EXPECT_EQ(data::CampoRecordado(rs, nombre).index(), 0);
    EXPECT_EQ(data::CampoRecordado(rs, nombre).index(), 0);
    nombre.replace(0, nombre.size(), QStringLiteral("Cuenta"));
    ASSERT_EQ(nombre.constData(), lugar);  // the same place, another name
    EXPECT_EQ(data::CampoRecordado(rs, nombre).index(), 2);
    EXPECT_EQ(data::CampoRecordado(rs, nombre).index(), 2);
    nombre.replace(0, nombre.size(), QStringLiteral("barrio"));
    ASSERT_EQ(nombre.constData(), lugar);
    EXPECT_EQ(data::CampoRecordado(rs, nombre).name(), QStringLiteral("Barrio"));
}

}  // namespace
