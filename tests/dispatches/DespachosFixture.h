#pragma once

#include "common/ConsultasFixture.h"

#include "data/SchemaInstaller.h"
#include "dispatches/clsDespachos.h"
#include "platform/runtime/Conversions.h"

#include <QDate>
#include <map>
#include <vector>

namespace despachostest {

using platform::Currency;

inline Currency cur(const char *texto) {
    return platform::CCur(QString::fromUtf8(texto));
}

// A row of the grid as the tests compare it: dispatch, quantity and how the description ends.
struct Fila {
    int despacho;
    Currency cant;
    QString descripcion;
    bool operator==(const Fila &) const = default;
};

inline std::ostream &operator<<(std::ostream &os, const Fila &f) {
    return os << "{" << f.despacho << ", " << f.cant.toString().toStdString() << ", \""
              << f.descripcion.toStdString() << "\"}";
}

// A line of a save: product, combination and quantity.
struct Linea {
    int producto;
    int combinacion;
    const char *cantidad;
};

// The family database of either base with product 7 (code HER001, VAT 21 %, handled by dispatch)
// in company 1, branch 1; the origins China (1) and Brasil (2); the per-user temporary database.
// Dispatches are added by each test.
class DespachosTest : public consultastest::ConsultasConFilas {
protected:
    void cargar() override {
        sesion.RutaBaseTemporal = dir.file(QStringLiteral("Temporal.mdb"));
        schema::createTemporalTemplate(sesion.RutaBaseTemporal);
        sesion.ConexionSecundaria = conexion;
        sesion.MonedaCorrienteActual = 1;
        ejecutar({"INSERT INTO Opciones (Empresa, Sucursal) VALUES (1, 1)",
                  "INSERT INTO Impuestos (Numero, Alicuota, IVA) VALUES ('1', 21, 'G')",
                  "INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre, ManejaDespachos) VALUES "
                  "(7, 1, 'HER001', 'Martillo', 'S')",
                  "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas) VALUES "
                  "(7, 0, '1')",
                  "INSERT INTO xEstados (Tabla, Estado, Valor) VALUES ('Despachos_Origen', 1, 'China')",
                  "INSERT INTO xEstados (Tabla, Estado, Valor) VALUES ('Despachos_Origen', 2, 'Brasil')"});
    }

    // A dispatch of company 1, branch 1 (unless told) dated `dias` days into November 2026.
    void despacho(int id, int dias, const char *numero, int empresa = 1, int sucursal = 1, int origen = 1) {
        ejecutar(
            QStringLiteral("INSERT INTO DespachosEncabezado (IdDespacho, Numero, Fecha, Origen, Empresa, "
                           "Sucursal) VALUES (%1, '%2', DateValue('%3/11/2026'), %4, %5, %6)")
                .arg(id)
                .arg(QString::fromUtf8(numero))
                .arg(dias, 2, 10, QChar('0'))
                .arg(origen)
                .arg(empresa)
                .arg(sucursal));
    }
    void entrada(int despacho, const char *cantidad, int producto = 7, int combinacion = 0,
                 const char *venta = "0", const char *origenProducto = "NULL") {
        ejecutar(QStringLiteral(
                     "INSERT INTO DespachosDetalle (IdDespachoDetalle, IdDespachoEncabezado, IdProducto, "
                     "IdCombinacion, Cantidad, Venta, OrigenProducto) VALUES (%1, %2, %3, %4, %5, %6, %7)")
                     .arg(++m_detalles)
                     .arg(despacho)
                     .arg(producto)
                     .arg(combinacion)
                     .arg(sql(cantidad), sql(venta), QString::fromUtf8(origenProducto)));
    }
    void salida(int despacho, const char *cantidad, int producto = 7, int combinacion = 0) {
        ejecutar(QStringLiteral("INSERT INTO DespachosSalidas (IdDespachoSalida, IdDespachos, IdProducto, "
                                "IdCombinacion, Cantidad, OnEdit) VALUES (%1, %2, %3, %4, %5, 'S')")
                     .arg(++m_salidas + 1000)
                     .arg(despacho)
                     .arg(producto)
                     .arg(combinacion)
                     .arg(sql(cantidad)));
    }
    // A number written as the tests write it ("2,5") in SQL form.
    static QString sql(const char *numero) { return QString::fromUtf8(numero).replace(',', '.'); }

    // The allocation of one line of product 7 as the voucher writer makes it.
    bool asignar(clsDespachos &d, const char *cantidad,
                 const QString &descripcion = QStringLiteral("Martillo"), int producto = 7) {
        return d.CargarProductoAGrillaPEPS(1, producto, 0, cur(cantidad), descripcion, Currency(100),
                                           Currency(5), false, "A", "1", "0", cur("1,5"), "21", "G",
                                           Currency(1000));
    }
    // The allocation of a line as the voucher writer makes it, under the description given.
    static bool asignarLinea(clsDespachos &d, const Linea &l,
                             const QString &descripcion = QStringLiteral("Art")) {
        return d.CargarProductoAGrillaPEPS(1, l.producto, l.combinacion, cur(l.cantidad), descripcion,
                                           Currency(100), Currency(5), false, "A", "1", "0", cur("1,5"), "21",
                                           "G", Currency(1000));
    }
    // The save's products read at once, as the writer reads them (with what its lines take, or
    // without it: every exit of the products).
    static void leerDeAntemano(clsDespachos &d, const std::vector<Linea> &lineas, bool conCantidades = true) {
        std::vector<std::int32_t> productos;
        std::vector<std::pair<std::int32_t, std::int32_t>> pares;
        std::map<std::pair<std::int32_t, std::int32_t>, Currency> cantidades;
        for (const Linea &l : lineas) {
            productos.push_back(l.producto);
            pares.emplace_back(l.producto, l.combinacion);
            if (conCantidades) cantidades[pares.back()] += cur(l.cantidad);
        }
        d.LeerManejaDespachos(productos);
        d.LeerExistencias(pares, cantidades);
    }
    // The grid's rows in order, read as the voucher writer reads them (without marking them).
    std::vector<Fila> grilla() {
        std::vector<Fila> filas;
        for (const RenglonGrillaDespachos &r : renglones())
            filas.push_back({r.IdDespacho, r.Cant, r.Descripcion});
        return filas;
    }
    std::vector<RenglonGrillaDespachos> renglones() {
        platform::db::Connection temporal;
        temporal.open(sesion.RutaBaseTemporal);
        return GrillaDespachos(temporal, QString()).Renglones(QString());
    }

    int m_detalles = 0;
    int m_salidas = 0;
};

}  // namespace despachostest
