/*
 * Builds on the ConsultasConFilas fixture a price-list database with known rows, a fixed user and
 * clock, and a status bar that tests can read back. Test bodies add rows with precio(), run the
 * code under test, and then look at the outcome through guardado(), sello(), registrosLog() and
 * columna(), which query the database again instead of trusting objects in memory. Status bar
 * traffic goes into two members through callbacks that hold the fixture's address, so TearDown()
 * has to detach them before the base class is torn down.
 */
#pragma once

#include "common/ConsultasFixture.h"

#include "common/mMainTramvaleInterfaz.h"
#include "platform/runtime/Conversions.h"
#include "products/clsListasPrecios.h"

#include <QMap>

namespace preciostest {

using namespace consultastest;

inline platform::Currency cur(const char *texto) {
    return platform::CCur(QString::fromUtf8(texto));
}

// Company 1: the main list 1 ("0"), lists 2 and 3 that follow it (+10 and +10 %), list 4 with a
// margin over the cost, list 5 that follows list 4 (+20 %). Company 2: its own main list 9.
// Products 1 (combinations 0 and 1) and 2 of company 1, product 3 of company 2. Every stored price
// carries the stamp 01/01/2020 of user 7. The status bar is a recorded one.
class Precios : public ConsultasConFilas {
protected:
    void cargar() override {
        // No row goes into Precios_Venta here, so a list has no price until a test calls precio().
        // Numero '0' occurs once per company, so a lookup by that number needs the company as
        // well. Combination 1 of product 1 has a NULL cost, next to the costs 1 and 2 of the other
        // two rows of company 1.
        ejecutar(
            {"INSERT INTO Listas_Precios (IdLista, Numero, Nombre, Empresa) VALUES (1, '0', '[ Lista de "
             "Precios Principal ]', 1)",
             "INSERT INTO Listas_Precios (IdLista, Numero, Nombre, Empresa) VALUES (2, '1', 'Mayorista', 1)",
             "INSERT INTO Listas_Precios (IdLista, Numero, Nombre, Empresa) VALUES (3, '2', 'Tarjeta', 1)",
             "INSERT INTO Listas_Precios (IdLista, Numero, Nombre, Empresa) VALUES (4, '3', 'Costo', 1)",
             "INSERT INTO Listas_Precios (IdLista, Numero, Nombre, Empresa) VALUES (5, '4', 'Cuotas', 1)",
             "INSERT INTO Listas_Precios (IdLista, Numero, Nombre, Empresa) VALUES (9, '0', '[ Lista de "
             "Precios Principal ]', 2)",
             "INSERT INTO ActualizarPreciosVenta (IdLista, IdLista2, MoP, MontoPorc) VALUES (1, 2, 'M', 10)",
             "INSERT INTO ActualizarPreciosVenta (IdLista, IdLista2, MoP, MontoPorc) VALUES (1, 3, 'P', 10)",
             "INSERT INTO ActualizarPreciosVenta (IdLista, IdLista2, MoP, MontoPorc) VALUES (4, 5, 'P', 20)",
             "INSERT INTO Productos (IdProducto, Empresa, Numero) VALUES (1, 1, 'TAL')",
             "INSERT INTO Productos (IdProducto, Empresa, Numero) VALUES (2, 1, 'AMO')",
             "INSERT INTO Productos (IdProducto, Empresa, Numero) VALUES (3, 2, 'SIE')",
             "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, Descripcion, "
             "PrecioSugerido, CostoCalculadoMoneda) VALUES (1, 0, 'Taladro', 100, 1)",
             "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, Descripcion, "
             "PrecioSugerido, CostoCalculadoMoneda) VALUES (1, 1, 'Taladro rojo', 200, NULL)",
             "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, Descripcion, "
             "PrecioSugerido, CostoCalculadoMoneda) VALUES (2, 0, 'Amoladora', 50.5, 2)",
             "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, Descripcion, "
             "PrecioSugerido) VALUES (3, 0, 'Sierra', 70)"});
        // User 3 differs from the user 7 that precio() stamps, so a stamp written during the test
        // can be told from a stored one.
        sesion.IdUsuarioActual = 3;
        sesion.MonedaCorrienteActual = 1;
        platform::Clock::setFixed(QDateTime(QDate(2026, 11, 20), QTime(10, 0)));
        // The map keeps just the last text of a panel, while panel 2 also adds every text to a
        // list, so that repeated and intermediate messages can be checked in order.
        mMainTramvale::EstablecerBarraEstado([this](int panel, const QString &texto) {
            paneles[panel] = texto;
            if (panel == 2) escritos << texto;
        });
        // A panel that was never written reads as an empty string, the default of QMap::value().
        mMainTramvale::EstablecerLectorBarraEstado([this](int panel) { return paneles.value(panel); });
    }
    void TearDown() override {
        // Both status bar callbacks capture this, so they must be gone before the fixture is
        // destroyed; otherwise a later write to the bar would reach a dead object.
        clsListasPrecios::EstablecerProductosAActualizar(nullptr);
        mMainTramvale::EstablecerBarraEstado(nullptr);
        mMainTramvale::EstablecerLectorBarraEstado(nullptr);
        ConsultasConFilas::TearDown();
    }
    // The amount and the margin are pasted into the SQL unquoted, so they are written as SQL
    // numbers with a decimal point, such as "10.5", and not with the comma that cur() takes.
    void precio(int lista, int producto, int combinacion, const char *importe, const char *ganancia = "0",
                int moneda = 1) {
        ejecutar(
            QStringLiteral("INSERT INTO Precios_Venta (IdLista, IdProducto, IdCombinacion, Precio, Moneda, "
                           "AutoManual, Ganancia, FechaMOD, UserMOD) VALUES (%1, %2, %3, %4, %5, 'M', %6, "
                           "DateValue('01/01/2020'), 7)")
                .arg(lista)
                .arg(producto)
                .arg(combinacion)
                .arg(QString::fromUtf8(importe))
                .arg(moneda)
                .arg(QString::fromUtf8(ganancia)));
    }
    // The stored price, or nothing without a row.
    std::optional<platform::Currency> guardado(int lista, int producto = 1, int combinacion = 0) {
        const QVariant v = consultar(QStringLiteral("SELECT Precio FROM Precios_Venta WHERE IdLista = %1 AND "
                                                    "IdProducto = %2 AND IdCombinacion = %3")
                                         .arg(lista)
                                         .arg(producto)
                                         .arg(combinacion));
        // An invalid QVariant stands for a missing row, which keeps "no price" apart from a stored
        // price of 0.
        if (!v.isValid()) return std::nullopt;
        return platform::CCur(v);
    }
    // "dd/mm/yyyy u" of the row's stamp, "null" for none.
    QString sello(int lista, int producto = 1, int combinacion = 0) {
        // An untouched row from precio() gives "01/01/2020 7"; one stamped with the session's user
        // and the fixed clock gives "20/11/2026 3". A missing row gives "sin fila", which no stamp
        // can produce.
        platform::db::Recordset rs;
        rs.open(
            QStringLiteral("SELECT FechaMOD, UserMOD FROM Precios_Venta WHERE IdLista = %1 AND IdProducto = "
                           "%2 AND IdCombinacion = %3")
                .arg(lista)
                .arg(producto)
                .arg(combinacion),
            *conexion);
        if (rs.EOF_()) return QStringLiteral("sin fila");
        const QVariant fecha = rs.field(0).value();
        return (fecha.isNull() ? QStringLiteral("null") : platform::CDate(fecha).toString("dd/MM/yyyy")) +
               QLatin1Char(' ') + rs.field(1).value().toString();
    }
    // The condition is raw SQL placed after WHERE; the default 1=1 counts the whole log.
    long registrosLog(const QString &condicion = QStringLiteral("1=1")) {
        return consultar(QStringLiteral("SELECT COUNT(*) FROM LogPrecios WHERE ") + condicion).toInt();
    }
    // The column name becomes part of the SQL text, and the value has to be one that CCur can
    // convert. On the loaded rows columna("PrecioSugerido") is 100, and 200 for combination 1.
    platform::Currency columna(const char *nombre, int producto = 1, int combinacion = 0) {
        return platform::CCur(consultar(QStringLiteral("SELECT %1 FROM ProductosCombinacionesCabecera WHERE "
                                                       "IdProducto = %2 AND IdCombinacion = %3")
                                            .arg(QString::fromUtf8(nombre))
                                            .arg(producto)
                                            .arg(combinacion)));
    }

    QMap<int, QString> paneles;
    QStringList escritos;
};

}  // namespace preciostest
