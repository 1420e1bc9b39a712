/*
 * Starts several processes of this same test binary that save vouchers against one database at the
 * same time, then checks the exits they left. The parent test creates the database and its stock,
 * hands the connection text, the DSN and a folder to the copies through environment variables, and
 * waits for their exit codes. Each copy runs the disabled test, which builds its own session and
 * saves its vouchers one transaction at a time. Once they have ended, the parent counts rows, keys
 * and vouchers in DespachosSalidas, on a Jet file and on MySQL.
 */
#include "data/SchemaInstaller.h"
#include "data/clsObjetoDB.h"
#include "dispatches/clsDespachos.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "support/CopiasSimultaneas.h"
#include "support/OdbcTestDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <set>

namespace {

using platform::Currency;

// Together these give 8 * 25 = 200 vouchers and 200 * 2 = 400 exits.
constexpr int Procesos = 8;
constexpr int ComprobantesPorProceso = 25;
static_assert(ComprobantesPorProceso <= 32,
              "the vouchers of a copy are numbered from its process id times 32");
constexpr int LineasPorComprobante = 2;
const char *const VariableConexion = "TRAMVALE_DESPACHOS_CONEXION";
const char *const VariableDsn = "TRAMVALE_DESPACHOS_DSN";
const char *const VariableCarpeta = "TRAMVALE_DESPACHOS_CARPETA";

// One copy of the program saving vouchers of dispatch products, each in its transaction: started
// by the tests below as a copy of this binary, never on its own.
TEST(DespachosConcurrentes, DISABLED_Escritor) {
    // The copy's process id tells its vouchers and its temporary database apart.
    const auto proceso = static_cast<int>(QCoreApplication::applicationPid());
    mMainTramvale::ReiniciarSesion();
    mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    auto conexion = std::make_shared<platform::db::Connection>();
    conexion->open(qEnvironmentVariable(VariableConexion));
    sesion.ConexionPrincipal = conexion;
    sesion.NombreDSN = qEnvironmentVariable(VariableDsn);
    // An empty or unset DSN variable means the Jet file, which is why the Jet test passes an empty
    // QString.
    sesion.TipoBase = sesion.NombreDSN.isEmpty() ? QStringLiteral("ACCESS") : QStringLiteral("MYSQL");
    sesion.EmpresaActual = 1;
    sesion.SucursalActual = 1;
    // With a temporary file per process, the copies meet in the main database alone and not in
    // their grids.
    sesion.RutaBaseTemporal =
        qEnvironmentVariable(VariableCarpeta) + QStringLiteral("/Temporal%1.mdb").arg(proceso);
    schema::createTemporalTemplate(sesion.RutaBaseTemporal);
    platform::ScriptedDialogService dialogos;
    const QDateTime fecha(QDate(2026, 11, 20), QTime(0, 0));
    // Session, connection and temporary file are ready before this call, so what the copies do at
    // the same time is the saving below.
    testsupport::esperarSalidaComun();
    int fallidos = 0;
    for (int i = 0; i < ComprobantesPorProceso; ++i) {
        // Process 1000 numbers its vouchers 32000 to 32024 and process 1001 starts at 32032, so
        // they never overlap. The product fits an int for process ids below 67,108,864.
        const int nroInterno = proceso * 32 + i;
        clsDespachos despachos;
        despachos.VaciarCrearGrillaDespachosTemporal();
        ObjetoDB().BeginTrans();
        bool ok = true;
        // After a failure ok skips the remaining steps, and the whole voucher is rolled back. Each
        // line asks for one unit, which a single dispatch covers, so line n is read back as grid
        // row n.
        for (int linea = 1; linea <= LineasPorComprobante; ++linea) {
            ok = ok && despachos.CargarProductoAGrillaPEPS(nroInterno, 7, 0, Currency(1), "Martillo",
                                                           Currency(10), Currency(0));
            ok = ok && despachos.LeerRenglonGrilla(linea, nroInterno).has_value();
        }
        ok = ok && despachos.CrearDespachoSalida(fecha, nroInterno, false);
        if (ok) {
            ObjetoDB().CommitTrans();
        } else {
            ObjetoDB().RollbackTrans();
            ++fallidos;
            ADD_FAILURE() << nroInterno << ": " << platform::ErrorState::description().toStdString();
        }
    }
    EXPECT_EQ(fallidos, 0);
    // A dialog shown would mean that a copy met a question or a message, such as missing stock,
    // even if its vouchers went through.
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
    mMainTramvale::ReiniciarSesion();
}

// Eight copies at once: every exit recorded once, under its voucher, none left as a placeholder.
void escritoresConcurrentes(platform::db::Connection &conexion, const QString &texto, const QString &dsn) {
    // One entry holds all the stock, so the copies draw on the same dispatch; 1,000,000 units
    // against the 400 needed keep the no-stock question out of the test.
    for (const char *sql :
         {"INSERT INTO Productos (IdProducto, Empresa, Numero, ManejaDespachos) VALUES (7, 1, 'HER001', 'S')",
          "INSERT INTO DespachosEncabezado (IdDespacho, Numero, Fecha, Empresa, Sucursal) VALUES (1, 'A', "
          "DateValue('01/11/2026'), 1, 1)",
          "INSERT INTO DespachosDetalle (IdDespachoDetalle, IdDespachoEncabezado, IdProducto, IdCombinacion, "
          "Cantidad) VALUES (1, 1, 7, 0, 1000000)"})
        conexion.execute(QString::fromUtf8(sql));
    // Holds the copies' temporary databases, so it must live until they have all ended.
    testsupport::TempDir carpeta;
    EXPECT_EQ(testsupport::correrCopiasAlMismoTiempo(
                  "DespachosConcurrentes.DISABLED_Escritor", Procesos,
                  {{VariableConexion, texto}, {VariableDsn, dsn}, {VariableCarpeta, carpeta.path()}}),
              std::vector<int>(Procesos, 0));
    platform::db::Recordset rs;
    rs.open("SELECT IdDespachoSalida, IdFacturaSalida, OnEdit, Cantidad FROM DespachosSalidas", conexion);
    // A set folds repeated keys together, so a key given to two exits shows as fewer than 400
    // keys.
    std::set<long long> claves;
    std::map<int, int> porComprobante;
    for (; !rs.EOF_(); rs.moveNext()) {
        claves.insert(rs.field(0).value().toLongLong());
        ++porComprobante[rs.field(1).value().toInt()];
        EXPECT_EQ(rs.field(2).value().toString(), "S");
        EXPECT_EQ(rs.field(3).value().toDouble(), 1.0);
    }
    const int esperadas = Procesos * ComprobantesPorProceso * LineasPorComprobante;
    EXPECT_EQ(rs.recordCount(), esperadas);
    EXPECT_EQ(static_cast<int>(claves.size()), esperadas);
    EXPECT_EQ(static_cast<int>(porComprobante.size()), Procesos * ComprobantesPorProceso);
    // The total alone could hide a voucher with three exits beside one with a single exit.
    for (const auto &[comprobante, filas] : porComprobante)
        EXPECT_EQ(filas, LineasPorComprobante) << comprobante;
}

TEST(DespachosConcurrentes, EightCopiesRecordEveryExitOnceOnAJetFile) {
    testsupport::TempDir dir;
    const QString ruta = dir.file(QStringLiteral("SS.mdb"));
    platform::db::Connection conexion;
    schema::createJetDatabase(conexion, ruta);
    schema::createFamilyDatabase(conexion);
    escritoresConcurrentes(conexion, schema::jetConnectionText(ruta), QString());
}

TEST(DespachosConcurrentes, EightCopiesRecordEveryExitOnceOnMySql) {
    // Without a configured server the test is skipped, not failed.
    if (!testsupport::OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN no definido";
    testsupport::OdbcTestDatabase base;
    platform::db::Connection conexion;
    conexion.open(base.databaseText());
    schema::createFamilyDatabase(conexion);
    escritoresConcurrentes(conexion, base.databaseText(), qEnvironmentVariable("TRAMVALE_TEST_DSN"));
}

}  // namespace
