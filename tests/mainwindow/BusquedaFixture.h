/*
 * Loads a small, fixed set of vouchers for testing the search statements of ConsultaBusqueda, on
 * the database type given by the test parameter. SetUp opens the main database, creates and opens
 * the temporary one, and calls cargar() last, because the loading writes to both. A test can then
 * start from filtros(), change what it needs and read a statement's result through columna() or
 * titulos(), which both go through abrirConsulta(). The rows are told apart by NroInterno, so
 * adding a row or changing a field can alter the lists that existing tests expect.
 */
#pragma once

#include "common/ConsultasFixture.h"
#include "data/SchemaInstaller.h"
#include "data/basMySQL.h"
#include "demo/DemoRows.h"
#include "mainwindow/ConsultaBusqueda.h"

#include <QDate>
#include <QStringList>
#include <memory>

namespace busquedatest {

using consultastest::Base;

// A small family database of every kind of voucher the search window lists, in company 1 and
// branch 1 unless said, and the per-user temporary database (ConexionTemporal) from its template.
class BusquedaTest : public consultastest::ConsultasTest, public ::testing::WithParamInterface<Base> {
protected:
    // The server check comes before abrir() because GTEST_SKIP returns from SetUp at once, so a
    // skipped test has opened no database and loaded no rows. GoogleTest still runs TearDown after
    // a skip.
    void SetUp() override {
        if (GetParam() == Base::MySql && !testsupport::OdbcTestDatabase::available())
            GTEST_SKIP() << "TRAMVALE_TEST_DSN no definido";
        abrir(GetParam());
        sesion.FormatoGeneral = QStringLiteral("##########,##0.00");
        sesion.RutaBaseTemporal = dir.file(QStringLiteral("Temporal.mdb"));
        // The template has to be on disk before the connection below opens it. The path stays in
        // the session because filtros() passes the same one on.
        schema::createTemporalTemplate(sesion.RutaBaseTemporal);
        sesion.ConexionTemporal = std::make_shared<platform::db::Connection>();
        sesion.ConexionTemporal->open(schema::jetConnectionText(sesion.RutaBaseTemporal));
        cargar();
    }

    void fila(const char *tabla, demo::Valores valores) {
        demo::insertar(*conexion, QString::fromUtf8(tabla), valores);
    }

    // An aggregate filled by position in cargar(), so the order of the fields matters: a new field
    // belongs at the end, or the existing lists would put their values in the wrong columns. The
    // defaults describe a plain voucher of customer 1, branch 1 and state 1.
    struct Comprobante {
        int nro;
        int tipo;
        const char *letra;
        QDate fecha;
        // An empty QVariant by default. Some rows pass QString() instead, to store a text value
        // that holds nothing.
        QVariant siguiente = {};
        QVariant anulada = {};
        const char *afectaStock = "S";
        int estado = 1;
        QVariant cliente = 1;
        int sucursal = 1;
        QVariant vendedor = 1;
        int categoria = 0;
        int subcategoria = 0;
    };
    // Derives the remaining columns from the number and the date, so a row can be recognised by
    // its texts: 101 dated 5 November 2026 gets Numero 101, "obs 101", "OC-101" and a first due
    // date of 5 December. The company is fixed at 1; only the branch can vary.
    void comprobante(const char *tabla, const Comprobante &c) {
        fila(tabla, {{"NroInterno", c.nro},
                     {"Empresa", 1},
                     {"Sucursal", c.sucursal},
                     {"Tipo", c.tipo},
                     {"Letra", c.letra},
                     {"Boca", 1},
                     {"Numero", c.nro},
                     {"Fecha", c.fecha},
                     {"Vencimiento1", c.fecha.addDays(30)},
                     {"Obs", QStringLiteral("obs %1").arg(c.nro)},
                     {"OCompra", QStringLiteral("OC-%1").arg(c.nro)},
                     {"Moneda", 1},
                     {"IdCliente", c.cliente},
                     {"IdVendedor", c.vendedor},
                     {"IdEstado", c.estado},
                     {"Siguiente", c.siguiente},
                     {"Anulada", c.anulada},
                     {"AfectaStock", c.afectaStock},
                     {"idCategoria", c.categoria},
                     {"idSubCategoria", c.subcategoria}});
    }

    // Virtual, so a derived fixture can add to these rows or replace them. Both connections are
    // already open when SetUp calls it.
    virtual void cargar() {
        const QDate nov(2026, 11, 5), oct(2026, 10, 10);
        // The apostrophe in the name ends a SQL text literal unless it is doubled, so a search by
        // this name also exercises the quoting.
        fila("Clientes", {{"IdCliente", 1},
                          {"Empresa", 1},
                          {"Numero", "1001"},
                          {"Nombre", "Almacén O'Brien"},
                          {"Tipo", "C"}});
        fila("Clientes", {{"IdCliente", 2},
                          {"Empresa", 1},
                          {"Numero", "2001"},
                          {"Nombre", "Proveeduría Sur"},
                          {"Tipo", "P"}});
        fila("Vendedores", {{"IdVendedor", 1}, {"Empresa", 1}, {"Numero", 1}, {"Nombre", "Vera"}});
        fila("Monedas", {{"Codigo", 1}, {"Descripcion", "Pesos"}, {"Simbolo", "$"}});
        fila("EstadoDeComprobantes", {{"IdEstado", 1}, {"Nombre", "Pendiente"}});
        fila("EstadoDeComprobantes", {{"IdEstado", 2}, {"Nombre", "Aprobado"}});
        fila("ServicioTecnicoEstados", {{"IdEstado", 1}, {"Nombre", "En taller"}});
        const char *F = "Facturas";
        comprobante(F, {101, 11, "R", nov});
        // The amount is not a column that comprobante() writes, so it is set afterwards, on 101
        // alone.
        ejecutar("UPDATE Facturas SET MontoComprobante = 1234.5 WHERE NroInterno = 101");
        // Two lines on one voucher: a statement that joins the lines without grouping would return
        // 101 twice.
        for (int producto : {1, 2})
            fila("Facturas_Articulos",
                 {{"NroInterno", 101}, {"IdProducto", producto}, {"IdCombinacion", 0}, {"Cantidad", 1}});
        // From here to 107, each row departs from 101 in a few fields: 102 has Anulada "S", 103 a
        // Siguiente, 104 AfectaStock "N", 105 another letter, month and state, and 106 is in
        // branch 2.
        comprobante(F, {102, 11, "R", nov, {}, QStringLiteral("S")});
        comprobante(F, {103, 11, "R", nov, QStringLiteral("F201")});
        comprobante(F, {104, 11, "R", nov, {}, QStringLiteral("N"), "N"});
        comprobante(F, {105, 11, "X", oct, QString(), QStringLiteral("N"), "S", 2});
        comprobante(F, {106, 11, "R", nov, {}, {}, "S", 1, 1, 2});
        comprobante(F, {107, 11, "R", nov});
        // 201 and 204 share category 3 and differ in subcategory, 4 against 5, so a filter on both
        // fields must tell them apart.
        comprobante(F, {201, 1, "A", nov, {}, {}, "S", 1, 1, 1, 1, 3, 4});
        // Salesman 99 has no row in Vendedores, and customer 99 of 203 none in Clientes. An inner
        // join to those tables would drop these vouchers.
        comprobante(F, {202, 1, "B", oct, {}, {}, "S", 2, 1, 1, 99});
        comprobante(F, {203, 1, "A", nov, {}, {}, "S", 1, 99});
        comprobante(F, {204, 1, "A", nov, {}, {}, "S", 1, 1, 1, 1, 3, 5});
        comprobante(F, {301, 0, "A", nov, {}, {}, "S", 1, 2, 1, 1, 3});
        comprobante(F, {302, 6, "A", oct, {}, {}, "S", 1, 2});
        // 401 and 402 have a Null customer, and 402 also has state 99, which EstadoDeComprobantes
        // lacks.
        comprobante(F, {401, 4, "X", nov, {}, {}, "S", 1, QVariant()});
        comprobante(F, {402, 5, "X", nov, {}, {}, "S", 99, QVariant()});
        comprobante(F, {501, 16, "R", nov, {}, {}, "S", 1, 2});
        const char *P = "Presupuestos";
        comprobante(P, {601, 13, "X", nov});
        comprobante(P, {602, 13, "X", nov.addDays(1), QStringLiteral("F101")});
        comprobante(P, {603, 13, "P", oct, QString(), {}, "S", 2});
        comprobante(P, {604, 10, "X", nov, {}, {}, "S", 1, 1, 2});
        comprobante(P, {605, 10, "X", nov, QStringLiteral("F9")});
        comprobante(P, {606, 15, "X", nov});
        // IdCampo holds the voucher's number and IdCampo2 its table, 0 for Presupuestos and 1 for
        // Facturas. The percent sign in the value is a wildcard in a LIKE pattern unless it is
        // escaped.
        fila("ComodinesValores", {{"IdComodin", 7},
                                  {"Tabla", "COMPROBANTES"},
                                  {"IdCampo", 603},
                                  {"IdCampo2", 0},
                                  {"Valor", "Rojo 100%"}});
        fila("ComodinesValores", {{"IdComodin", 7},
                                  {"Tabla", "COMPROBANTES"},
                                  {"IdCampo", 201},
                                  {"IdCampo2", 1},
                                  {"Valor", "Azul"}});
        // A value of invoice 601, which is not the order 601.
        fila("ComodinesValores", {{"IdComodin", 7},
                                  {"Tabla", "COMPROBANTES"},
                                  {"IdCampo", 601},
                                  {"IdCampo2", 1},
                                  {"Valor", "Rojo"}});
        fila("ServicioTecnico", {{"IdServicioTecnico", 701},
                                 {"NReparacion", 55},
                                 {"Fecha", nov},
                                 {"FechaEntrega", nov.addDays(3)},
                                 {"Observaciones", "pantalla rota"},
                                 {"IdCliente", 1},
                                 {"Empresa", 1},
                                 {"Sucursal", 1},
                                 {"IdEstado", 1}});
        fila("CobrosPagos", {{"IdCobroPago", 801},
                             {"Empresa", 1},
                             {"Sucursal", 1},
                             {"Tipo", 8},
                             {"Letra", "X"},
                             {"Recibo", 12},
                             {"Fecha", nov},
                             {"IdCliente", 1}});
        fila("CobrosPagos", {{"IdCobroPago", 802},
                             {"Empresa", 1},
                             {"Sucursal", 1},
                             {"Tipo", 9},
                             {"Letra", "X"},
                             {"Recibo", 13},
                             {"Fecha", nov},
                             {"IdCliente", 2}});
        // Goes to the temporary database, not the main one. It marks 107, which is otherwise
        // loaded with the same fields as 101.
        demo::insertar(*sesion.ConexionTemporal, QStringLiteral("RemitosVentaEnProcesoDeFacturacion"),
                       {{"NroInterno", 107}});
    }

    // Returned by value, so a test can change its copy freely. With company 1 and branch 1 as the
    // start, 106 and 604 lie outside the chosen branch.
    ConsultaBusqueda::Filtros filtros() const {
        ConsultaBusqueda::Filtros f;
        f.empresa = 1;
        f.sucursal = 1;
        f.mysql = GetParam() == Base::MySql;
        f.rutaBaseTemporal = sesion.RutaBaseTemporal;
        return f;
    }

    // The statement as the grid runs it: translated for the dialect, on ConexionPrincipal.
    void abrirConsulta(platform::db::Recordset &rs, QString sql) {
        rs.open(basMySQL::ConvertirSQL(sql, sesion.TipoBase), *conexion);
    }
    // Keeps the order of the rows and any repeated values, so a test can check sorting and
    // duplicates. A Null comes out as an empty text, the same as a stored empty one; no rows give
    // an empty list.
    QStringList columna(QString sql, const QString &nombre) {
        platform::db::Recordset rs;
        abrirConsulta(rs, sql);
        QStringList valores;
        for (; !rs.EOF_(); rs.moveNext()) valores << rs.value(nombre).toString();
        return valores;
    }
    // Takes the names from the open recordset's fields without moving through its rows.
    QStringList titulos(QString sql) {
        platform::db::Recordset rs;
        abrirConsulta(rs, sql);
        QStringList nombres;
        for (int i = 0; i < rs.fieldCount(); ++i) nombres << rs.field(i).name();
        return nombres;
    }
};

}  // namespace busquedatest
