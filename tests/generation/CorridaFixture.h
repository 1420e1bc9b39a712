#pragma once

#include "common/ConsultasFixture.h"
#include "common/fnGeneralesImportes.h"
#include "common/mMainTramvaleInterfaz.h"
#include "data/SchemaInstaller.h"
#include "demo/DemoData.h"
#include "generation/CorridaGeneracion.h"
#include "generation/RevisionGeneracion.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "support/FalloInyectado.h"
#include "support/ProgramFolderScope.h"
#include "support/QtPrinters.h"

#include <QDateTime>
#include <QStringList>

namespace corridatest {

using consultastest::Base;

// The rows of a query, each as its columns' texts joined by "|" (Null as "<null>").
inline QStringList filasTexto(platform::db::Connection &conexion, const QString &sql) {
    QStringList resultado;
    platform::db::Recordset rs;
    rs.open(sql, conexion);
    for (; !rs.EOF_(); rs.moveNext()) {
        QStringList columnas;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QVariant valor = rs.field(i).value();
            columnas << (valor.isNull() ? QStringLiteral("<null>") : valor.toString());
        }
        resultado << columnas.join('|');
    }
    return resultado;
}

// Line by line, the destination's PRECIO against the source's price: raised by the line's VAT
// rate, or as it stands. Both queries read price and rate, in line order.
inline void preciosDeLineas(platform::db::Connection &conexion, const QString &origen, const QString &destino,
                            bool conIva) {
    platform::db::Recordset de, a;
    de.open(origen, conexion);
    a.open(destino, conexion);
    ASSERT_FALSE(de.EOF_());
    for (; !de.EOF_(); de.moveNext(), a.moveNext()) {
        ASSERT_FALSE(a.EOF_());
        const platform::Currency precio = platform::CCur(de.field(0).value());
        const platform::Currency alicuota = platform::CCur(de.field(1).value());
        EXPECT_EQ(platform::CCur(a.field(0).value()),
                  conIva ? fnGenerales::ImporteConIVA(precio, alicuota) : precio)
            << precio.toDouble() << " " << alicuota.toDouble();
    }
    EXPECT_TRUE(a.EOF_());
}

// The main window's values for orders of company 1, branch 2, invoiced as letter A at point of
// sale 1 of the same company and branch on one destination row, today 30/11/26.
inline ValoresVentanaPrincipal valoresUnaFila() {
    ValoresVentanaPrincipal v;
    v.cboEmpresa = 1;
    v.cboSucursal = 2;
    v.cboTipoComp = 13;
    v.ibxFecha = QStringLiteral("30/11/26");
    v.ibxItemsPorComrpobante = QStringLiteral("0");
    v.ibxAgruparLenCod = QStringLiteral("0");
    v.cboTipoDestino = {1, -1};
    v.cboDestinoEmp = {1, -1};
    v.cboDestinoSuc = {2, -1};
    v.ibxDestinoLetra = {QStringLiteral("A"), QString()};
    v.ibxDestinoBoca = {QStringLiteral("1"), QString()};
    v.ibxItemsPorCom = {QStringLiteral("30"), QString()};
    v.cboMediodePago = {0, -1};
    v.chkUnComprobante = true;
    v.optGenerar = true;
    return v;
}

// How many of the `cantidad` orders from row id `primerNroInterno` are still pending.
inline int pedidosPendientes(platform::db::Connection &conexion, int primerNroInterno, int cantidad) {
    return filasTexto(conexion,
                      QStringLiteral("SELECT COUNT(*) FROM Presupuestos WHERE NroInterno BETWEEN %1 "
                                     "AND %2 AND (Siguiente IS NULL OR Siguiente = '')")
                          .arg(primerNroInterno)
                          .arg(primerNroInterno + cantidad - 1))
        .value(0)
        .toInt();
}

// `cantidad` pending orders of company 1, branch 2 with two lines (products 1 and 2 by 2), row ids
// from `primerNroInterno` and numbers from `primerNumero`; the line `(pedido, linea)` of
// `distinta` (from 0) takes 77 units instead, for a failure aimed at it alone.
inline void cargarPedidos(platform::db::Connection &conexion, int cantidad, int primerNroInterno,
                          int primerNumero, std::pair<int, int> distinta = {-1, -1}) {
    conexion.beginTrans();
    for (int p = 0; p < cantidad; ++p) {
        const QString nro = QString::number(primerNroInterno + p);
        conexion.execute(
            "INSERT INTO Presupuestos (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero, Fecha, "
            "IdCliente, IdVendedor, IdLista, IVA_Tipo, IdEstado, Anulada, Siguiente) VALUES (" +
            nro + ", 1, 2, 13, 'X', 1, " + QString::number(primerNumero + p) +
            ", DATEVALUE('20/11/2026'), 1, 1, 1, 0, 1, 'N', '')");
        for (int l = 0; l < 2; ++l)
            conexion.execute(
                "INSERT INTO Presupuestos_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad, "
                "PRECIO, "
                "Alic_IVA, Entregado) VALUES (" +
                nro + ", " + QString::number(1 + l) + ", 0, " +
                (std::pair{p, l} == distinta ? QStringLiteral("77") : QStringLiteral("2")) + ", 100, 21, 0)");
    }
    conexion.commitTrans();
}

// The window as the run sees it: what it was told, in order.
class VentanaFalsa : public VentanaGeneracion {
public:
    void LimpiarPantalla() override { llamadas << QStringLiteral("LimpiarPantalla"); }
    QString letraSegunCliente(std::int32_t) override { return QString(); }
    void EstablecerItemsPorComprobante(const QString &texto) override { itemsPorComprobante = texto; }
    QStringList llamadas;
    QString itemsPorComprobante = QStringLiteral("0");
};

// The demo family database (SQLite or the MySQL test server) as ConexionPrincipal, a fresh
// temporary database where the run opens its own connection, today 30/11/2026, and the main
// window's values for order 101 of company 1, branch 2, to be invoiced on one destination row.
class CorridaTest : public consultastest::ConsultasTest, public ::testing::WithParamInterface<Base> {
public:
    using ConsultasTest::dialogos;
    using ConsultasTest::dir;
    using ConsultasTest::sesion;
    // The writer records the second row's vouchers in the temporary database.
    void abrirTemporal() {
        sesion.ConexionTemporal = std::make_shared<platform::db::Connection>();
        sesion.ConexionTemporal->open(
            platform::db::jetConnectionText(sesion.RutaBaseTemporal, sesion.PasswordBase));
    }
    void SetUp() override {
        if (GetParam() == Base::MySql && !testsupport::OdbcTestDatabase::available())
            GTEST_SKIP() << "TRAMVALE_TEST_DSN no definido";
        abrir(GetParam());
        demo::cargarDatosFamilia(*conexion);
        sesion.FormatoGeneral = QStringLiteral("##########,##0.00");
        sesion.ArmarFiltroEmpresa();
        sesion.ArmarFiltroEmpresaSucursal();
        sesion.RutaBaseTemporal = dir.file(QStringLiteral("Temporal.mdb"));
        sesion.PasswordBase = QStringLiteral("clave");
        schema::createTemporalTemplate(sesion.RutaBaseTemporal);
        platform::Clock::setFixed(QDateTime(QDate(2026, 11, 30), QTime(10, 0)));
        mMainTramvale::EstablecerBarraEstado(
            [this](int panel, const QString &texto) { barra << QString::number(panel) + ':' + texto; });
        RevisionGeneracion::EstablecerRevisar([this](platform::db::Connection &trabajo, bool analisis,
                                                     const QString &leyenda) {
            revisiones << (analisis ? QStringLiteral("analisis:") : QStringLiteral("revision:")) + leyenda;
            if (alRevisar) alRevisar(trabajo);
            return respuestaRevision;
        });
        RevisionGeneracion::EstablecerAnalizar(
            [this](platform::db::Connection &trabajo, const QString &, const QString &) {
                revisiones << QStringLiteral("analizar");
                trabajo.execute(QStringLiteral("UPDATE Tramelo SET Numero = 0"));
                return true;
            });
        v = valoresUnaFila();
        v.optUno = true;
        v.ibxNroComprobanteTag = QString::number(pedidoDemo(101));
        v.ibxVendedor = QStringLiteral("1");
        v.ibxVendedorTag = QStringLiteral("1");
        v.ibxVendedorVisible = true;
        v.FiltroSeleccionGlobal = {
            QStringLiteral("0"),  QString(), QString(), QString(), QString(), QString(),
            QStringLiteral("-1"), QString()};
        sesion.EmpresaActual = 7;
        sesion.SucursalActual = 8;
    }
    void TearDown() override {
        RevisionGeneracion::EstablecerRevisar(nullptr);
        RevisionGeneracion::EstablecerAnalizar(nullptr);
        mMainTramvale::EstablecerBarraEstado(nullptr);
        ConsultasTest::TearDown();
    }

    void correr() { CorridaGeneracion::GenerarComprobantes(v, ventana); }
    // From now on the database refuses the line cargarPedidos gave 77 units: its group fails alone.
    void rechazarLineaDistinta() {
        testsupport::hacerFallar(*conexion, dir.file("SS.mdb"), "INSERT", "Facturas_Articulos",
                                 "fallo_inyectado", "NEW.Cantidad = 77");
    }
    // A run with that line refused, going on after its failed group and printing nothing at the end.
    void correrRechazandoLineaDistinta() {
        rechazarLineaDistinta();
        dialogos.answer(platform::MsgAnswer::Yes);  // go on after the failed group
        dialogos.answer(platform::MsgAnswer::No);   // no printing
        correr();
        testsupport::dejarDeFallar(*conexion, dir.file("SS.mdb"));
    }
    // The demo's two pending delivery notes of branch 3, one invoice each.
    void loteDeRemitos() {
        v.optUno = false;
        v.OptVarios = true;
        v.cboTipoComp = 11;
        v.cboSucursal = 3;
        v.chkUnoDeCada = true;
        v.FiltroSeleccionGlobal = {"0", "01/11/2026", "30/11/2026", "0", "99999999", "", "-1", ""};
    }

    // The NroInterno of a demo order of company 1, branch 2.
    int pedidoDemo(int numero) {
        return consultar(QStringLiteral("SELECT NroInterno FROM Presupuestos WHERE Tipo = 13 AND Empresa = 1 "
                                        "AND Sucursal = 2 AND Numero = ") +
                         QString::number(numero))
            .toInt();
    }

    // The rows of a query on the run's temporary database, each as its columns' texts joined by "|"
    // (Null as "<null>").
    QStringList enTrabajo(const QString &sql) {
        platform::db::Connection *trabajo = CorridaGeneracion::ConexionGeneracion();
        if (!trabajo) return {QStringLiteral("<sin conexion>")};
        return filasTexto(*trabajo, sql);
    }

    // What the dialogs showed, each as style, title and text.
    QStringList mostrados() const {
        QStringList r;
        for (const auto &m : dialogos.shown()) r << QString::number(m.style) + '|' + m.title + '|' + m.text;
        return r;
    }

    testsupport::ProgramFolderScope programa;
    ValoresVentanaPrincipal v;
    VentanaFalsa ventana;
    QStringList barra;
    QStringList revisiones;
    QString respuestaRevision = RevisionGeneracion::Aceptar;
    std::function<void(platform::db::Connection &)> alRevisar;
    int columnas = 0;
};

}  // namespace corridatest
