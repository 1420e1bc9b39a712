#pragma once

#include "platform/runtime/Currency.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

namespace platform {
class VbError;
}

// Writes sale prices: one combination's price in one list, with its log row, the suggested price
// of the main list, the latest sale price, and the lists that follow it; and the re-pricing of a
// combination after its cost changed. Every statement runs on ConexionPrincipal, inside the
// transaction its caller may hold there.
class clsPreciosVenta {
public:
    // A linked-list rule as the price writer reads it: a Null target is 0 and a Null mode "P".
    struct Regla {
        std::int32_t destino = 0;
        QString MoP;
        platform::Currency monto;
    };

    // With MostrarErrores false a failing step is not shown: it stays in the error state for the
    // caller, which reports it once.
    explicit clsPreciosVenta(bool MostrarErrores = true) : m_mostrarErrores(MostrarErrores) {}

    // Sets the price of the combination in the list. -1 in iMoneda, nDecimales and IdListaGeneral
    // stand for the currency of the stored price (1 without one), DecimalesPrecio and the main
    // list. With Ganancia above 0 the price is CostoReal plus that margin, whatever cPrecio says,
    // and the lists that follow are left alone; otherwise they follow. The row is written by one
    // UPDATE (an INSERT when missing); its stamp and a log row change only with the price. False
    // when a step failed.
    bool AsignarPrecio(std::int32_t iLista, std::int32_t iProducto, std::int32_t iCombinacion,
                       platform::Currency cPrecio, std::int16_t iMoneda, std::int16_t nDecimales,
                       const QString &AutoManual, platform::Currency Ganancia, platform::Currency CostoReal,
                       std::int32_t IdListaGeneral);
    // Carries the list's price to the lists that follow it, one level deep, without log rows.
    // False when a step failed.
    bool ActualizarPrecios(std::int32_t iLista, std::int32_t iProducto, std::int32_t iCombinacion,
                           platform::Currency cPrecio, std::int16_t iMoneda, std::int16_t nDecimales,
                           const QString &AutoManual);
    // The same with the list's rules already read (a re-propagation reads them once).
    bool ActualizarPrecios(const std::vector<Regla> &reglas, std::int32_t iProducto,
                           std::int32_t iCombinacion, platform::Currency cPrecio, std::int16_t iMoneda,
                           std::int16_t nDecimales, const QString &AutoManual);
    // The rules whose source is the list. A failing read reaches the caller.
    static std::vector<Regla> Reglas(std::int32_t iLista);
    // Does nothing.
    QVariant GetActualización() { return {}; }
    // Stores the cost and re-prices the combination in every list of the company where it has a
    // margin other than 0, as the cost plus that margin. Panel 2 of the status bar shows the
    // progress and gets its text back at the end. False when a step failed.
    bool ActualizarPreciosDeVenta(std::int32_t IdProducto, std::int32_t IdCombinacion,
                                  platform::Currency curCostoReal, const QString &strDescripcion,
                                  std::int16_t intMoneda, bool MostrarMensaje);

private:
    bool ejecutar(const QString &sql);
    void informar(const platform::VbError &error);

    bool m_mostrarErrores;
};
