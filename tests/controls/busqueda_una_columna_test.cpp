// The lookup window's search on one column (check box off): its condition is the column's LIKE in
// parentheses, on either database and in every statement the search sends.
#include "controls/frmBuscar2.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "session/EstadoSesion.h"
#include "support/BaseDePrueba.h"
#include "support/ProgramFolderScope.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>
#include <memory>

namespace {

using testsupport::Motor;

class BusquedaUnaColumna : public ::testing::TestWithParam<Motor> {
protected:
    // A skip returns here before `base` exists and GoogleTest still runs TearDown, so TearDown may
    // only do what works without a database.
    void SetUp() override {
        if (GetParam() == Motor::MySql && !testsupport::OdbcTestDatabase::available())
            GTEST_SKIP() << "TRAMVALE_TEST_DSN is not set";
        base = std::make_unique<testsupport::BaseDePrueba>(GetParam());
        conexion->open(base->texto());
        conexion->execute(base->segun(
            "CREATE TABLE Clientes (Codigo LONG CONSTRAINT PrimaryKey PRIMARY KEY, Nombre TEXT(50), "
            "Empresa INTEGER)",
            "CREATE TABLE Clientes (Codigo INT NOT NULL PRIMARY KEY, Nombre VARCHAR(50), Empresa INT)"));
        // For "rez" in company 1 the answer is Pérez, Ramírez and Rezzano, the last showing that
        // case is ignored. Gómez lacks the text. Juárez has it but belongs to company 2, so it
        // would appear if the new condition replaced the statement's own WHERE instead of joining
        // it.
        const char *const filas[] = {"1, 'Pérez', 1", "2, 'Gómez', 1", "3, 'Ramírez', 1", "4, 'Rezzano', 1",
                                     "5, 'Juárez', 2"};
        for (const char *fila : filas)
            conexion->execute("INSERT INTO Clientes (Codigo, Nombre, Empresa) VALUES (" +
                              QString::fromUtf8(fila) + ")");
        // Hooked only after the table is filled, so the set-up statements are not recorded.
        conexion->setStatementHook([this](const QString &sql) { sentencias << sql; });
        mMainTramvale::ReiniciarSesion();
        mMainTramvale::Sesion().ConexionPrincipal = conexion;
        mMainTramvale::Sesion().RutaServidor = carpeta.path();
    }
    void TearDown() override { mMainTramvale::ReiniciarSesion(); }

    std::unique_ptr<testsupport::BaseDePrueba> base;
    std::shared_ptr<platform::db::Connection> conexion = std::make_shared<platform::db::Connection>();
    testsupport::ProgramFolderScope carpeta;
    platform::ScriptedDialogService dialogos;
    QStringList sentencias;
};

TEST_P(BusquedaUnaColumna, TheConditionIsTheColumnsLikeInParentheses) {
    frmBuscar2 ventana;
    QStringList nombres;
    // OpenSearch does not return while the window is up, so the steps are queued first and run
    // from its event loop.
    QTimer::singleShot(0, &ventana, [&] {
        ventana.chkBuscarPorTodo->setChecked(false);
        ventana.txtSearch->setText(QStringLiteral("rez"));
        // Drops the statements of the first showing; what remains was sent by the search.
        sentencias.clear();
        ventana.Buscar();
        for (int f = 0; f < ventana.Modelo().rowCount(); ++f)
            nombres << ventana.Modelo().Valor(f, 1).toString();
        // Ends the window's loop; without it OpenSearch would never return.
        ventana.reject();
    });
    QString sql = QStringLiteral("SELECT Codigo, Nombre FROM Clientes WHERE Empresa = 1"), retorno = "Codigo",
            grande = "Nombre", orden = "Nombre", agrupar, filtrar;
    ventana.OpenSearch(sql, retorno, grande, orden, agrupar, filtrar, false);
    EXPECT_EQ(nombres, QStringList({"Pérez", "Ramírez", "Rezzano"}));
    // The two spaces after AND belong to the expected text.
    EXPECT_EQ(ventana.SentenciaActual(),
              "SELECT Codigo, Nombre FROM Clientes WHERE Empresa = 1 AND  (Nombre LIKE '%rez%')");
    // However the rows are read, the condition goes to the database as it stands.
    const QStringList conLike = sentencias.filter(QStringLiteral("LIKE"));
    // Without this check an empty list would let the loop below pass having compared nothing.
    EXPECT_FALSE(conLike.isEmpty());
    for (const QString &enviada : conLike)
        EXPECT_TRUE(enviada.contains(QStringLiteral(" (Nombre LIKE '%rez%')"))) << enviada.toStdString();
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Bases, BusquedaUnaColumna, ::testing::Values(Motor::Jet, Motor::MySql),
                         testsupport::nombreDeMotor);

}  // namespace
