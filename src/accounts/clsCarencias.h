#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

// Waiting periods of customers under a product: the days the product's table grants at the
// customer's seniority, the days used since the last anniversary of the start date (the
// customers' additional field "Ben. Fecha Alta"), and the registration of a customer under a
// product. Dates pass as day/month/year texts. The registrations are read once, when the object
// is made: later ones are seen by a new object.
class clsCarencias {
public:
    // Reads the registrations; a failure reaches the caller.
    clsCarencias();

    // Days granted today: a row of the product's table whose months hold the seniority up to 12
    // months, the open-ended row (HastaMes 9999) after; 0 without one. While a registration's
    // activation date lies ahead, the product it keeps active governs.
    std::int16_t GetDiasTotales(const QString &CodigoProducto, std::int32_t IdCliente);
    // Days used under the product since the last anniversary of the start date; 0 without a
    // valid start date.
    std::int16_t GetDiasUsados(const QString &CodigoProducto, std::int32_t IdCliente);

    // Whole months from one date to another, the day clamped to the end of a shorter month; 0
    // for an invalid date, a reversed range or the same month.
    std::int16_t GetMesesEntreFechas(const QString &FechaDesde, const QString &FechaHasta);
    // Whole years, without clamping; negative for a reversed range; 0 for an invalid date.
    std::int16_t GetAñosEntreFechas(const QString &FechaDesde, const QString &FechaHasta);

    // The customer's start date as stored, or empty after telling the user it is missing.
    QString GetFechaAltaCliente(std::int32_t IdCliente);
    QString GetFechaAlta(std::int32_t IdCliente);

    // Registers the customer under the product with its code and name; no second check, so a
    // second call adds a second row. True when the row was saved; false, and nothing shown, for a
    // product that does not exist; false after showing the failure when the save failed.
    bool AgregarCarencia(std::int32_t IdCliente, std::int32_t IdProducto);

private:
    struct Registro {
        std::int32_t IdProducto = 0;
        std::int32_t IdCliente = 0;
        QVariant IdProductoAunActivo;
        QVariant FechaActivacionIdProducto;
    };
    std::int32_t productoEnVigor(std::int32_t producto, std::int32_t cliente) const;

    std::vector<Registro> m_registros;
};
