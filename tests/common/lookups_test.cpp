/*
 * Runs the table helpers of basVornCommon against a small database: filling a combo, and looking
 * up a company name, a field, an id, a next index and an additional field. Each test inserts rows
 * and walks a table of cases, many of which differ in one argument. The cases pin down what the
 * special codes mean, -1 and -99 above all, and how no row, a NULL and a failed query are told
 * apart. Several helpers also write back into their arguments, which is checked after the call.
 */
#include "ConsultasFixture.h"

#include "common/basVornCommonTablas.h"

#include <QComboBox>

using namespace consultastest;

namespace {

class Tablas : public ConsultasTest {
protected:
    // The items of the combo as "text=data", and the selected index.
    static QStringList items(const QComboBox &combo) {
        QStringList lista;
        for (int i = 0; i < combo.count(); ++i)
            lista << combo.itemText(i) + "=" + combo.itemData(i).toString();
        return lista;
    }
    // The order by Numero is D, A, B, C, unlike the order of ids or names, so a result shows which
    // one was used. Company 1 owns A and B, company 2 owns D, and C belongs to -1.
    void cargarListas() {
        ejecutar({"INSERT INTO Listas_Precios (IdLista, Nombre, Empresa, Numero) VALUES (1, 'B', 1, '2')",
                  "INSERT INTO Listas_Precios (IdLista, Nombre, Empresa, Numero) VALUES (2, 'A', 1, '1')",
                  "INSERT INTO Listas_Precios (IdLista, Nombre, Empresa, Numero) VALUES (3, 'C', -1, '3')",
                  "INSERT INTO Listas_Precios (IdLista, Nombre, Empresa, Numero) VALUES (4, 'D', 2, '0')"});
    }
    QComboBox combo;
};

TEST_F(Tablas, ComboOfAnEmptyTableHoldsTheEmptyItemAndTellsTheCaller) {
    QString seleccionar;
    QString vacio;
    // With no rows the "(Vacío)" text is written into the caller's empty variable. The selection
    // item is left out although it was asked for, and its text stays untouched.
    basVornCommon::LlenarComboDesdeTabla(&combo, "Listas_Precios", "Nombre", "IdLista", "", true, seleccionar,
                                         vacio, "", 1);
    EXPECT_EQ(items(combo), QStringList{"(Vacío)=-1"});
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(vacio, "(Vacío)");
    EXPECT_EQ(seleccionar, "");
}

TEST_F(Tablas, ComboFillsByConditionCompanyAndOrder) {
    cargarListas();
    struct Caso {
        const char *nombre;
        const char *condicion;
        bool seleccionar;
        const char *orden;
        const char *campoId;
        int empresa;
        QStringList esperados;
    };
    // Here -1 is an ordinary company value and matches only C, while -99 drops the company filter,
    // so IdLista > 2 gives C and D. Condition and company are combined: IdLista > 1 within company
    // 1 leaves A alone. Without an id field the items carry no data, hence "A=".
    const Caso casos[] = {
        {"company, order and id", "", true, "Numero", "IdLista", 1, {"(Seleccionar)=-1", "A=2", "B=1"}},
        {"company -1 is written as it is", "", false, "", "IdLista", -1, {"C=3"}},
        {"condition and no company", "IdLista > 2", false, "", "IdLista", -99, {"C=3", "D=4"}},
        {"condition and company", "IdLista > 1", false, "Numero", "", 1, {"A="}},
        {"order without id", "", false, "Numero", "", -99, {"D=", "A=", "B=", "C="}},
    };
    // The combo is shared by the cases, so each call has to clear the items of the one before.
    for (const Caso &caso : casos) {
        QString seleccionar;
        QString vacio;
        basVornCommon::LlenarComboDesdeTabla(&combo, "Listas_Precios", "Nombre", caso.campoId, caso.condicion,
                                             caso.seleccionar, seleccionar, vacio, caso.orden,
                                             static_cast<std::int16_t>(caso.empresa));
        EXPECT_EQ(items(combo), caso.esperados) << caso.nombre;
        EXPECT_EQ(combo.currentIndex(), 0) << caso.nombre;
        EXPECT_EQ(seleccionar, caso.seleccionar ? "(Seleccionar)" : "") << caso.nombre;
        EXPECT_EQ(vacio, "") << caso.nombre;
    }
}

TEST_F(Tablas, ComboFailureLeavesOnlyTheEmptyItem) {
    cargarListas();
    // This row belongs to company 1 and has no name, which makes the filling fail in a table that
    // exists. Any items already added must go, so a caller never sees half a list.
    ejecutar(QStringLiteral("INSERT INTO Listas_Precios (IdLista, Nombre, Empresa) VALUES (5, NULL, 1)"));
    // The second text is the caller's own wording for the empty item: "Nada" is kept, and an empty
    // one becomes "(Vacío)".
    const std::pair<const char *, const char *> casos[] = {{"NoExiste", "Nada"}, {"Listas_Precios", ""}};
    for (const auto &[tabla, textoVacio] : casos) {
        QString seleccionar = "Elija";
        QString vacio = QString::fromUtf8(textoVacio);
        basVornCommon::LlenarComboDesdeTabla(&combo, tabla, "Nombre", "IdLista", "", true, seleccionar, vacio,
                                             "", 1);
        const QString esperado = *textoVacio ? QString::fromUtf8(textoVacio) : QStringLiteral("(Vacío)");
        EXPECT_EQ(items(combo), QStringList{esperado + "=-1"}) << tabla;
        EXPECT_EQ(combo.currentIndex(), 0);
    }
}

TEST_F(Tablas, CompanyNameOfTheCodeOrOfTheCurrentCompany) {
    ejecutar({"INSERT INTO Empresas (CodEmpresa, Nombre) VALUES (1, 'Uno')",
              "INSERT INTO Empresas (CodEmpresa, Nombre) VALUES (2, NULL)",
              "INSERT INTO Empresas (CodEmpresa, Nombre) VALUES (4, 'O''Hara | Cía')"});
    // -99 asks for the current company and is replaced by its code, 1; other codes stay as given.
    // A NULL name and an unknown code both give empty text. The quote and the bar in the name come
    // back as underscores.
    const std::tuple<int, const char *, int> casos[] = {
        {-99, "Uno", 1}, {1, "Uno", 1}, {2, "", 2}, {3, "", 3}, {4, "O_Hara _ Cía", 4}};
    for (const auto &[codigo, nombre, codigoDespues] : casos) {
        std::int32_t valor = codigo;
        EXPECT_EQ(basVornCommon::NombreEmpresa(valor), QString::fromUtf8(nombre)) << codigo;
        EXPECT_EQ(valor, codigoDespues);
    }
}

TEST_F(Tablas, FieldValueOfTheFirstMatchingRow) {
    ejecutar({"INSERT INTO Facturas (NroInterno, Tipo, Empresa, Sucursal, Obs) VALUES (1, 1, 1, 1, 'uno')",
              "INSERT INTO Facturas (NroInterno, Tipo, Empresa, Sucursal, Obs) VALUES (2, 1, 1, 1, NULL)",
              "INSERT INTO Facturas (NroInterno, Tipo, Empresa, Sucursal, Obs) VALUES (3, 2, 1, 2, 'tres')"});
    struct Caso {
        const char *clave;
        int empresa, sucursal;
        const char *extra;
        const char *esperado;
    };
    // For company and branch, -1 means the current one and -99 means no filter, so row 3 of branch
    // 2 is found only with -99 or with its own branch. The default is returned for a blank key or
    // a NULL field, but not when no row matches: key 9 gives empty text.
    const Caso casos[] = {
        {"   ", -1, -1, "", "defecto"}, {"1", -1, -1, "", "uno"},      {"2", -1, -1, "", "defecto"},
        {"9", -1, -1, "", ""},          {"3", -1, -1, "", ""},         {"3", -1, -99, "", "tres"},
        {"3", 1, 2, "", "tres"},        {"1", -1, -1, "Tipo = 2", ""}, {"3", -99, -99, "Tipo = 2", "tres"},
    };
    for (const Caso &caso : casos)
        EXPECT_EQ(basVornCommon::ObtenerValorCampo("Facturas", "NroInterno", caso.clave, "Obs", caso.empresa,
                                                   caso.sucursal, caso.extra, "defecto"),
                  QString::fromUtf8(caso.esperado))
            << caso.clave << " " << caso.extra;
    // Unlike a missing row, an unknown field raises an error to the caller.
    EXPECT_THROW(basVornCommon::ObtenerValorCampo("Facturas", "NroInterno", "1", "NoExiste", -1, -1, "", ""),
                 platform::VbError);
}

TEST_F(Tablas, IdOfTheFirstMatchingRow) {
    ejecutar(
        {"INSERT INTO Facturas (NroInterno, Tipo, Letra, Empresa, Sucursal) VALUES (7, 1, 'A', 1, 1)",
         "INSERT INTO Facturas (NroInterno, Tipo, Letra, Empresa, Sucursal) VALUES (8, NULL, 'B', 1, 1)"});
    struct Caso {
        const char *tabla, *campo, *condicion;
        int esperado;
    };
    // -1 means that no row matched or the table does not exist. 0 stands for a query that failed,
    // here through the misspelled field Letrra, and also for a NULL in the matching row, so a
    // caller cannot tell those two apart by the result.
    const Caso casos[] = {
        {"Facturas", "NroInterno", "Letra = 'A'", 7}, {"Facturas", "NroInterno", "Letra = 'C'", -1},
        {"NoExiste", "NroInterno", "Letra = ''", -1}, {"Facturas", "NroInterno", "Letrra = 'A'", 0},
        {"Facturas", "Tipo", "Letra = 'B'", 0},
    };
    for (const Caso &caso : casos)
        EXPECT_EQ(basVornCommon::ObtenerId(caso.tabla, caso.campo, caso.condicion, -1, -1), caso.esperado)
            << caso.condicion;
    // Row 7 belongs to company 1, so asking for company 2 finds nothing.
    EXPECT_EQ(basVornCommon::ObtenerId("Facturas", "NroInterno", "Letra = 'A'", 2, -1), -1);
    // A failure stays readable until the next call starts.
    EXPECT_EQ(basVornCommon::ObtenerId("Facturas", "NroInterno", "Letrra = 'A'", -1, -1), 0);
    EXPECT_TRUE(platform::ErrorState::isSet());
    EXPECT_EQ(basVornCommon::ObtenerId("Facturas", "NroInterno", "Letra = 'A'", -1, -1), 7);
    EXPECT_FALSE(platform::ErrorState::isSet());
}

TEST_F(Tablas, NewIndexDiffersByDatabaseModeOnAnEmptyTable) {
    ejecutar(QStringLiteral("CREATE TABLE Indices (Id LONG, Texto TEXT(10))"));
    struct Caso {
        const char *dsn;
        const char *filas;
        const char *campo;
        int esperado;
        size_t mensajes;
    };
    // On an empty table the first index is 2 without a DSN name and 1 with "vorn"; once 57 is
    // there, both give 58. A missing field gives 1 in both modes, but only "vorn" shows a message.
    // A text value that is no number, 'abc', gives 0.
    const Caso casos[] = {
        {"", "", "Id", 2, 0},          {"vorn", "", "Id", 1, 0},   {"", "57", "Id", 58, 0},
        {"vorn", "57", "Id", 58, 0},   {"", "", "NoExiste", 1, 0}, {"vorn", "", "NoExiste", 1, 1},
        {"vorn", "57", "Texto", 0, 0},
    };
    for (const Caso &caso : casos) {
        ejecutar(QStringLiteral("DELETE FROM Indices"));
        if (*caso.filas)
            ejecutar(QStringLiteral("INSERT INTO Indices (Id, Texto) VALUES (%1, 'abc')").arg(caso.filas));
        sesion.NombreDSN = QString::fromUtf8(caso.dsn);
        // Cleared for each case, so the count below covers the messages of one call only.
        dialogos.clear();
        EXPECT_EQ(basVornCommon::ObtenerNuevoIndice("Indices", caso.campo, *conexion), caso.esperado)
            << caso.dsn << " " << caso.filas << " " << caso.campo;
        EXPECT_EQ(dialogos.shown().size(), caso.mensajes);
    }
}

TEST_F(Tablas, AdditionalFieldValueByName) {
    // Definition 1 belongs to company 5, not the current one, and its value is still found, so the
    // company plays no part in the search. Definition 3 repeats the name for another table and has
    // no values.
    ejecutar({"INSERT INTO Comodines (IdComodin, Tabla, Nombre, Empresa) VALUES (1, 'CLIENTES', 'Curp', 5)",
              "INSERT INTO Comodines (IdComodin, Tabla, Nombre) VALUES (2, 'CLIENTES', 'Sin Valor')",
              "INSERT INTO Comodines (IdComodin, Tabla, Nombre) VALUES (3, 'PRODUCTOS', 'Curp')",
              "INSERT INTO ComodinesValores (IdComodin, Tabla, IdCampo, IdCampo2, Valor) VALUES (1, "
              "'CLIENTES', 10, 0, 'AB<1>')",
              "INSERT INTO ComodinesValores (IdComodin, Tabla, IdCampo, IdCampo2, Valor) VALUES (1, "
              "'CLIENTES', 11, 0, NULL)"});
    struct Caso {
        const char *nombre, *tabla;
        int campo;
        const char *esperado, *nombreDespues;
    };
    // The name is put in capitals in the caller's variable, even when nothing is found, and "curp"
    // still matches the stored 'Curp'. 'AB<1>' comes back as "AB_1_". Empty text covers a NULL
    // value, a missing value and an unknown name alike, and the quote in O'Hara must not break the
    // query. For PRODUCTOS, field 10 must not pick up the CLIENTES value.
    const Caso casos[] = {
        {"curp", "CLIENTES", 10, "AB_1_", "CURP"}, {"Curp", "CLIENTES", 11, "", "CURP"},
        {"Curp", "CLIENTES", 12, "", "CURP"},      {"sin valor", "CLIENTES", 10, "", "SIN VALOR"},
        {"Otro", "CLIENTES", 10, "", "OTRO"},      {"O'Hara", "CLIENTES", 10, "", "O'HARA"},
        {"curp", "PRODUCTOS", 10, "", "CURP"},
    };
    for (const Caso &caso : casos) {
        QString nombre = QString::fromUtf8(caso.nombre);
        EXPECT_EQ(basVornCommon::ValorComodinPorNombre(nombre, caso.tabla, caso.campo, 0),
                  QString::fromUtf8(caso.esperado))
            << caso.nombre;
        EXPECT_EQ(nombre, QString::fromUtf8(caso.nombreDespues));
    }
}

}  // namespace
