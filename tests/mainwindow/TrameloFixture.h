/*
 * Prepares the two databases that a run over Tramelo works with: the main one, holding invoices
 * and products, and a separate temporary one reached through trabajo. Tests fill the first with
 * factura() and producto() and the second with fila(), then read the temporary one back with
 * filas() or enTrabajo(). Status bar messages are collected in barra through a callback that
 * points at the fixture, so TearDown must remove it before the fixture goes away. TrameloTest runs
 * on Base::Jet, while TrameloAmbasBases takes its base from the test parameter.
 */
#pragma once

#include "common/ConsultasFixture.h"
#include "common/mMainTramvaleInterfaz.h"
#include "data/SchemaInstaller.h"
#include "demo/DemoRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "support/QtPrinters.h"

#include <QDate>
#include <QStringList>
#include <memory>
#include <vector>

namespace tramelotest {

using consultastest::Base;

// A family database (SQLite or the MySQL test server) as ConexionPrincipal, and the run's own
// connection to a fresh temporary database made from the template, with an empty Tramelo.
class TrameloTest : public consultastest::ConsultasTest {
protected:
    // Shared by both SetUp methods. The template file is created before trabajo opens it, and the
    // status bar callback is set last; a message for panel 2 is stored as "2:" followed by its
    // text.
    void abrirBases(Base base) {
        abrir(base);
        sesion.ArmarFiltroEmpresa();
        sesion.ArmarFiltroEmpresaSucursal();
        sesion.FormatoGeneral = QStringLiteral("##########,##0.00");
        sesion.FormatoPrecio = QStringLiteral("##########,##0.00");
        sesion.FormatoCantidad = QStringLiteral("##########,##0.00");
        schema::createTemporalTemplate(dir.file(QStringLiteral("Temporal.mdb")));
        trabajo = std::make_unique<platform::db::Connection>();
        trabajo->open(schema::jetConnectionText(dir.file(QStringLiteral("Temporal.mdb"))));
        mMainTramvale::EstablecerBarraEstado(
            [this](int panel, const QString &texto) { barra << QString::number(panel) + ':' + texto; });
    }
    void SetUp() override { abrirBases(Base::Jet); }
    // The callback goes first because it captures this, and a later message would otherwise reach
    // a destroyed fixture. The working connection is closed before the base class tears down its
    // part. After a skipped SetUp trabajo is still empty, and resetting it does nothing.
    void TearDown() override {
        mMainTramvale::EstablecerBarraEstado(nullptr);
        trabajo.reset();
        ConsultasTest::TearDown();
    }

    // A voucher of Facturas with one line per product and quantity (in hundredths).
    struct Linea {
        int producto;
        // 150 stands for a quantity of 1.50; whole hundredths avoid rounding in the test's own
        // figures.
        qint64 centesimos;
    };
    // Numero repeats nroInterno, so one number identifies the voucher. An empty lineas writes the
    // header alone, and a product listed twice gets two lines. Anulada is a QVariant so that a
    // test can also store Null.
    void factura(int nroInterno, int tipo, const QString &letra, const QDate &fecha,
                 const std::vector<Linea> &lineas, const QVariant &anulada = QStringLiteral("N"),
                 int empresa = 1, int sucursal = 1) {
        demo::insertar(*conexion, QStringLiteral("Facturas"),
                       {{"NroInterno", nroInterno},
                        {"Empresa", empresa},
                        {"Sucursal", sucursal},
                        {"Tipo", tipo},
                        {"Letra", letra},
                        {"Boca", 1},
                        {"Numero", nroInterno},
                        {"Fecha", fecha},
                        {"Anulada", anulada}});
        for (const Linea &l : lineas)
            demo::insertar(*conexion, QStringLiteral("Facturas_Articulos"),
                           {{"NroInterno", nroInterno},
                            {"IdProducto", l.producto},
                            {"IdCombinacion", 0},
                            {"Cantidad", demo::importe(l.centesimos)}});
    }

    // The product belongs to company 1, whatever company an invoice is given. Both classifications
    // are QVariant, so Null can be stored as well as the default 0.
    void producto(int id, const QString &codigo, const QString &nombre, const QVariant &rubro = 0,
                  const QVariant &subRubro = 0) {
        demo::insertar(*conexion, QStringLiteral("Productos"),
                       {{"IdProducto", id},
                        {"Empresa", 1},
                        {"Numero", codigo},
                        {"Nombre", nombre},
                        {"Rubro", rubro},
                        {"SubRubro", subRubro}});
    }

    // A pending origin line in Tramelo, as the run loads it.
    void fila(int producto, const QString &codigo, const QString &detalle, qint64 centesimos, int tipo = 13,
              int cliente = 1) {
        // The origin's numbers, price and tax rate are fixed, so rows differ only in the
        // arguments: two calls that change just the product look like two lines of the same
        // voucher. A quantity of 250 is stored as 2.50.
        demo::insertar(*trabajo, QStringLiteral("Tramelo"),
                       {{"ultimoscaracteres", QString()},
                        {"Tipo", tipo},
                        {"Boca", 2},
                        {"Numero", 101},
                        {"Letra", QStringLiteral("X")},
                        {"idLista", 7},
                        {"IVA_Tipo", 0},
                        {"IdProducto", producto},
                        {"Comision", 0.0},
                        {"idVendedor", 1},
                        {"CantidadTotal", demo::importe(centesimos)},
                        {"Precio", 10.0},
                        {"Alic_Iva", 21.0},
                        {"NroInterno", 4},
                        {"idCliente", cliente},
                        {"Descuento", 0.0},
                        {"CodProdPrincipal", codigo},
                        {"DescuentoTexto", QString()},
                        {"DescuentoTotal", 0.0},
                        {"DescuentoPorc", 0.0},
                        {"id2", 1},
                        {"Detalle", detalle},
                        {"PresupuestoConIva", QStringLiteral("N")}});
    }

    // The rows of a query on the temporary database, each as its columns' texts joined by "|"
    // (Null as "<null>", amounts with a decimal point).
    QStringList filas(const QString &sql) {
        QStringList resultado;
        platform::db::Recordset rs;
        rs.open(sql, *trabajo);
        for (; !rs.EOF_(); rs.moveNext()) {
            QStringList columnas;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant v = rs.field(i).value();
                // Null is tested first because its toString() is empty, just like an empty text. A
                // row of 1, Null and "" reads "1|<null>|".
                columnas << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            resultado << columnas.join('|');
        }
        return resultado;
    }
    // Returns the first column of the first row and ignores the rest. No row gives an empty
    // QVariant, so isNull() alone does not tell a missing row from a stored Null.
    QVariant enTrabajo(const QString &sql) {
        platform::db::Recordset rs;
        rs.open(sql, *trabajo);
        return rs.EOF_() ? QVariant() : rs.field(0).value();
    }

    std::unique_ptr<platform::db::Connection> trabajo;
    // Messages in the order they arrived, gathered over the whole test; GoogleTest builds a new
    // fixture for each test, so the list starts empty.
    QStringList barra;
};

// The same on SQLite and, when TRAMVALE_TEST_DSN names the test server, on MySQL.
class TrameloAmbasBases : public TrameloTest, public ::testing::WithParamInterface<Base> {
protected:
    // Replaces the inherited SetUp instead of calling it, since that one would open the Jet base
    // first. TearDown is inherited unchanged.
    void SetUp() override {
        if (GetParam() == Base::MySql && !testsupport::OdbcTestDatabase::available())
            GTEST_SKIP() << "TRAMVALE_TEST_DSN no definido";
        abrirBases(GetParam());
    }
};

}  // namespace tramelotest
