/*
 * Checks how `ObtenerPermiso` decides whether the session's group holds a permission, given by
 * number or by name. The parameterised tests run the same rows on Jet and on MySQL, where a stored
 * value wins and the caller's default answers when there is none. The remaining tests take away
 * the connection, the convertible value or the table, and expect the default again, with a dialog
 * only when a statement or conversion fails.
 */
#include "ConsultasFixture.h"

#include "common/mMainTramvalePermisos.h"

using namespace consultastest;

namespace {

class Permisos : public ConsultasAmbasBases {
protected:
    void SetUp() override {
        ConsultasAmbasBases::SetUp();
        // A skip raised in the base `SetUp` ends only that function. Without this return the
        // inserts below would run without a database.
        if (IsSkipped()) return;
        sesion.IdGrupoActual = -1;
        // Each row prepares one outcome: 15 has a null value, 16 has a value for group 2 only and
        // 17 holds an explicit 0. The names with an apostrophe, parentheses and a backslash test
        // the lookup by text.
        ejecutar({
            "INSERT INTO Permisos (IdPermiso, Nombre) VALUES (12, 'Informes (No permitir imprimir)')",
            "INSERT INTO Permisos (IdPermiso, Nombre) VALUES (14, 'O''Hara')",
            "INSERT INTO Permisos (IdPermiso, Nombre) VALUES (15, 'Nulo')",
            "INSERT INTO Permisos (IdPermiso, Nombre) VALUES (16, 'Otro grupo')",
            "INSERT INTO Permisos (IdPermiso, Nombre) VALUES (17, 'Negado')",
            "INSERT INTO Grupos_Permisos (IdGrupo, IdPermiso, Valor) VALUES (-1, 12, 1)",
            "INSERT INTO Grupos_Permisos (IdGrupo, IdPermiso, Valor) VALUES (-1, 13, 1)",
            "INSERT INTO Grupos_Permisos (IdGrupo, IdPermiso, Valor) VALUES (-1, 14, 1)",
            "INSERT INTO Grupos_Permisos (IdGrupo, IdPermiso, Valor) VALUES (-1, 15, NULL)",
            "INSERT INTO Grupos_Permisos (IdGrupo, IdPermiso, Valor) VALUES (2, 16, 1)",
            "INSERT INTO Grupos_Permisos (IdGrupo, IdPermiso, Valor) VALUES (-1, 17, 0)",
        });
        // The name holds one backslash on both servers: MySQL sessions keep backslashes as text.
        ejecutar(QStringLiteral("INSERT INTO Permisos (IdPermiso, Nombre) VALUES (13, 'Ruta\\Dir')"));
    }
};

TEST_P(Permisos, ByIdOrByNameWithTheDefaultWhenTheGroupHasNoValue) {
    struct Caso {
        QVariant permiso;
        bool porDefecto, esperado;
    };
    // Digits in a string count as a number, so "12" finds permission 12. Null, another group's
    // value and an unknown name all give the default, while the 0 of permission 17 answers false
    // even when the default is true.
    const Caso casos[] = {
        {12, false, true},
        {QStringLiteral("12"), false, true},
        {QStringLiteral("Informes (No permitir imprimir)"), false, true},
        {QStringLiteral("Ruta\\Dir"), false, true},
        {QStringLiteral("O'Hara"), false, true},
        {15, true, true},
        {15, false, false},
        {QStringLiteral("Otro grupo"), true, true},
        {QStringLiteral("Otro grupo"), false, false},
        {17, true, false},
        {QStringLiteral("No existe"), true, true},
    };
    for (const Caso &caso : casos)
        EXPECT_EQ(mMainTramvale::ObtenerPermiso(caso.permiso, caso.porDefecto), caso.esperado)
            << caso.permiso.toString().toStdString() << " " << caso.porDefecto;
    EXPECT_TRUE(dialogos.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Bases, Permisos, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

// Kept apart from the parameterised fixture, so these failures are tried once and not per
// database.
class PermisosIlegibles : public ConsultasTest {};

TEST_F(PermisosIlegibles, WithoutAnOpenConnectionTheDefaultAnswers) {
    for (const bool porDefecto : {false, true}) {
        // Two states are covered: no connection object, and one that was never opened. Both are
        // expected to answer silently.
        sesion.ConexionPrincipal.reset();
        EXPECT_EQ(mMainTramvale::ObtenerPermiso(12, porDefecto), porDefecto);
        sesion.ConexionPrincipal = std::make_shared<platform::db::Connection>();
        EXPECT_EQ(mMainTramvale::ObtenerPermiso(12, porDefecto), porDefecto);
    }
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(PermisosIlegibles, AFailureIsShownAndTheDefaultAnswers) {
    // The column is recreated as text so that it can hold a word that does not convert to a yes or
    // no value.
    ejecutar({"DROP TABLE Grupos_Permisos",
              "CREATE TABLE Grupos_Permisos (IdGrupo LONG, IdPermiso LONG, Valor TEXT(10))",
              "INSERT INTO Grupos_Permisos (IdGrupo, IdPermiso, Valor) VALUES (0, 1, 'quizás')"});
    for (const bool porDefecto : {false, true}) {
        dialogos.clear();
        EXPECT_EQ(mMainTramvale::ObtenerPermiso(1, porDefecto), porDefecto);
        ASSERT_EQ(dialogos.shown().size(), 1u);
        EXPECT_EQ(dialogos.shown()[0].style, 48);
        EXPECT_EQ(dialogos.shown()[0].title, "");
    }
    ejecutar(QStringLiteral("DROP TABLE Grupos_Permisos"));
    dialogos.clear();
    // With the table gone the statement itself fails. The error must also be cleared after the
    // message, or later code would find it still set.
    EXPECT_TRUE(mMainTramvale::ObtenerPermiso(QStringLiteral("Informes (No permitir imprimir)"), true));
    EXPECT_EQ(dialogos.shown().size(), 1u);
    EXPECT_FALSE(platform::ErrorState::isSet());
}

}  // namespace
