#include "DatosFixture.h"

#include "data/CamposFijos.h"
#include "platform/db/Field.h"
#include "platform/db/Recordset.h"

#include <vector>

using platform::db::Recordset;

namespace {

const QString kNombres[] = {QStringLiteral("Numero"), QStringLiteral("Fecha")};

class CamposFijosTest : public datostest::DatosTest {
protected:
    void abrir(Recordset &rs, const char *tabla) {
        rs.open(QStringLiteral("SELECT * FROM %1 WHERE 1=2").arg(QLatin1String(tabla)), *compartida,
                platform::db::CursorType::Dynamic, platform::db::LockType::Optimistic);
    }
    // The names of the fields found for each name, twice over: the second time from the places kept.
    static std::vector<QString> nombres(data::CamposFijos &campos, Recordset &rs) {
        campos.sobre(rs);
        std::vector<QString> vistos;
        for (int vuelta = 0; vuelta < 2; ++vuelta)
            for (std::size_t i = 0; i < std::size(kNombres); ++i) vistos.push_back(campos.campo(i).name());
        return vistos;
    }
};

// A place kept from one recordset never names another column on a recordset of other columns:
// the same name elsewhere, in another case, or missing; the first columns again find theirs.
TEST_F(CamposFijosTest, ARecordsetOfOtherColumnsFindsEachFieldByItsName) {
    ejecutar(QStringLiteral("CREATE TABLE Primera (Numero LONG, Letra TEXT(1), Fecha DATETIME)"));
    ejecutar(QStringLiteral("CREATE TABLE Segunda (Fecha DATETIME, numero LONG)"));
    ejecutar(QStringLiteral("CREATE TABLE Tercera (Fecha DATETIME, Letra TEXT(1))"));
    data::CamposFijos campos(kNombres);
    Recordset primera;
    abrir(primera, "Primera");
    EXPECT_EQ(nombres(campos, primera), (std::vector<QString>{"Numero", "Fecha", "Numero", "Fecha"}));
    EXPECT_EQ(campos.campo(1).index(), 2);
    Recordset segunda;
    abrir(segunda, "Segunda");
    EXPECT_EQ(nombres(campos, segunda), (std::vector<QString>{"numero", "Fecha", "numero", "Fecha"}));
    EXPECT_EQ(campos.campo(0).index(), 1);
    EXPECT_EQ(campos.campo(1).index(), 0);
    Recordset tercera;
    abrir(tercera, "Tercera");
    campos.sobre(tercera);
    EXPECT_EQ(campos.campo(1).index(), 0);
    try {
        campos.campo(0);
        ADD_FAILURE() << "a missing field was found";
    } catch (const platform::VbError &e) {
        EXPECT_EQ(e.number(), 3265);
    }
    // Another recordset of the first columns, as each voucher opens its header again.
    Recordset otra;
    abrir(otra, "Primera");
    EXPECT_EQ(nombres(campos, otra), (std::vector<QString>{"Numero", "Fecha", "Numero", "Fecha"}));
    EXPECT_EQ(campos.campo(0).index(), 0);
    EXPECT_EQ(campos.campo(1).index(), 2);
    // The fields are the recordset's own: a value set through one is that recordset's.
    otra.addNew();
    campos.campo(0).setValue(7);
    EXPECT_EQ(otra.field(QStringLiteral("Numero")).value().toInt(), 7);
}

// A name of the list rewritten in place, its text where the old one was, is that other name: its
// field is found, not the one the old name had.
TEST_F(CamposFijosTest, ANameRewrittenInPlaceFindsItsNewField) {
    ejecutar(QStringLiteral("CREATE TABLE Cuarta (Numero LONG, Barrio TEXT(10), Cuenta LONG)"));
    Recordset rs;
    abrir(rs, "Cuarta");
    QString lista[] = {QStringLiteral("Numero")};
    QString &nombre = lista[0];
    nombre.reserve(16);
    const QChar *lugar = nombre.constData();
    data::CamposFijos campos(lista);
    campos.sobre(rs);
    EXPECT_EQ(campos.campo(0).index(), 0);
    EXPECT_EQ(campos.campo(0).index(), 0);
    nombre.replace(0, nombre.size(), QStringLiteral("Cuenta"));
    ASSERT_EQ(nombre.constData(), lugar);  // the same place, another name
    EXPECT_EQ(campos.campo(0).index(), 2);
    EXPECT_EQ(campos.campo(0).index(), 2);
    nombre.replace(0, nombre.size(), QStringLiteral("barrio"));
    ASSERT_EQ(nombre.constData(), lugar);
    EXPECT_EQ(campos.campo(0).name(), QStringLiteral("Barrio"));
}

}  // namespace
