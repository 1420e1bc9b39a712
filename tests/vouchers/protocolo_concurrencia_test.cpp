// Three copies of the program meet a database without the record of the numbering protocol, each
// saving a voucher inside a transaction of its own, on SQLite and on the MySQL test server: every
// voucher is saved, once, and the record is this build's.
#include "GrabacionFixture.h"

#include "common/SesionDeCopia.h"
#include "data/ProtocoloNumeracion.h"
#include "data/TransaccionAnidada.h"
#include "platform/db/Connection.h"
#include "support/CopiasSimultaneas.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <chrono>

using namespace grabaciontest;

namespace {

constexpr int Copias = 3;
const char *const VariableConexion = "TRAMVALE_PROTOCOLO_CONEXION";
const char *const VariableCarpeta = "TRAMVALE_PROTOCOLO_CARPETA";

// One copy: its read of the record leaves a mark in the shared folder, and its write of the record
// waits until every copy has read it (two seconds at most: a copy kept out reads later), so the
// copies really meet between the read and the write.
void encontrarseConLasOtras(platform::db::Connection &conexion, const QDir &carpeta) {
    conexion.setStatementHook([carpeta](const QString &sql) {
        if (sql.startsWith(QLatin1String("SELECT Valor FROM Defaults"))) {
            QFile marca(carpeta.filePath(QStringLiteral("leido%1").arg(testsupport::numeroDeCopia())));
            marca.open(QIODevice::WriteOnly);
        }
        if (!sql.startsWith(
                QLatin1String("INSERT INTO Defaults (Tabla, Campo, Empresa, Sucursal, Valor, Obs)")))
            return;
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (carpeta.entryList({QStringLiteral("leido*")}, QDir::Files).size() < Copias &&
               std::chrono::steady_clock::now() < limite)
            QThread::msleep(5);
        QThread::msleep(200);
    });
}

// Started by the test below as a copy of this binary, never on its own.
TEST(ProtocoloConcurrente, DISABLED_Copia) {
    platform::ScriptedDialogService dialogos;  // a question would throw: none may come
    auto conexion = consultastest::abrirSesionDeCopia(qEnvironmentVariable(VariableConexion));
    mMainTramvale::Sesion().ArmarFiltroEmpresaSucursal();
    basVornCommon::EstablecerDecimales(2, 2, 2, 2);
    encontrarseConLasOtras(*conexion, QDir(qEnvironmentVariable(VariableCarpeta)));
    clsComprobantes c;
    c.Tipo = 1;
    c.setLetra(QStringLiteral("A"));
    // A series of its own: copies of one series would take turns at its numbering before they
    // reached the record.
    c.Boca = 2 + testsupport::numeroDeCopia();
    c.IdCliente = 5;
    c.IdVendedor = testsupport::numeroDeCopia();
    c.items(c.AddItem(1, 0))->PRECIO = Currency(1000 + testsupport::numeroDeCopia());
    testsupport::esperarSalidaComun();
    {
        TransaccionAnidada unidad(*conexion);
        if (grabarEnCopia(c, *conexion, testsupport::numeroDeCopia())) unidad.confirmar();
    }
    conexion->setStatementHook(nullptr);
    mMainTramvale::ReiniciarSesion();
}

class ProtocoloConcurrente : public GrabacionTest {};

// Without the record, and with an older one.
TEST_P(ProtocoloConcurrente, ThreeCopiesRaisingTheRecordInTheirTransactionsAllSaveTheirVoucherOnce) {
    const QString texto = GetParam() == Base::MySql
                              ? baseMySql->databaseText()
                              : platform::db::jetConnectionText(dir.file(QStringLiteral("SS.mdb")));
    int vueltas = 0;
    for (const char *antes : {"", "0"}) {
        SCOPED_TRACE(antes);
        ejecutar(QStringLiteral("DELETE FROM Defaults WHERE Tabla = 'TRAMVALE'"));
        if (*antes)
            ejecutar(QStringLiteral("INSERT INTO Defaults (Tabla, Campo, Empresa, Sucursal, Valor) VALUES "
                                    "('TRAMVALE', 'ProtocoloNumeracion', 0, 0, '%1')")
                         .arg(QLatin1String(antes)));
        const testsupport::TempDir marcas;
        const std::vector<int> salidas = testsupport::correrCopiasAlMismoTiempo(
            QStringLiteral("ProtocoloConcurrente.DISABLED_Copia"), Copias,
            {{VariableConexion, texto}, {VariableCarpeta, marcas.path()}});
        EXPECT_EQ(salidas, std::vector<int>(Copias, 0));
        // Each copy's voucher once, the next number of its series.
        ++vueltas;
        for (int copia = 1; copia <= Copias; ++copia)
            EXPECT_EQ(
                columna(QStringLiteral("SELECT Numero FROM Facturas WHERE IdVendedor = %1 AND Boca = %2 "
                                       "ORDER BY Numero")
                            .arg(copia)
                            .arg(2 + copia)),
                vueltas == 1 ? QStringList{"1"} : QStringList({"1", "2"}))
                << copia;
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Facturas")), Copias * vueltas);
        EXPECT_EQ(columna(QStringLiteral("SELECT Valor FROM Defaults WHERE Tabla = 'TRAMVALE' AND Campo = "
                                         "'ProtocoloNumeracion'")),
                  QStringList{QString::number(data::ProtocoloNumeracion::Actual)});
    }
    EXPECT_EQ(columna(QStringLiteral("SELECT DISTINCT IdVendedor FROM Facturas ORDER BY IdVendedor")),
              QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
}

INSTANTIATE_TEST_SUITE_P(Bases, ProtocoloConcurrente, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
