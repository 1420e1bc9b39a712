/*
 * Loads provinces, customers, tax rolls, company parameters, withholding codes and products, then
 * fixes the clock, so each test starts from the same rows and hour. Rates sit in several tables
 * with different values: perception is 2.5 in customer 1's first roll row, 3 as the default of
 * province 1 in ParametrosIIBB and '0,8' in RetIIBB_BA_Percepcion_Default. The figure a test gets
 * can thus show which table it came from. cur makes a Currency from a literal.
 */
#pragma once

#include "common/ConsultasFixture.h"

#include "platform/runtime/Conversions.h"

namespace impuestostest {

using platform::Currency;

// Takes text rather than a double, so CCur converts the digits as written and no binary rounding
// comes in before it.
inline Currency cur(const char *texto) {
    return platform::CCur(QString::fromUtf8(texto));
}

// Company 1 is agent in the province of Buenos Aires (1: minimum 1000, default 3 %), the city (2:
// no minimum, default 1 %) and Córdoba (3: no perceptions there); its row for Santa Fe (4) is not
// active. Customer 1 (CUIT with dashes) is in the province's perceptions and withholdings rolls,
// the city's roll under convenio multilateral and Córdoba's roll; customer 2 (CUIT with slashes)
// in the province's perceptions roll with no convenio value; customer 3 in no roll. Withholding
// codes: 10 at 2 %, 11 without a rate, 12 by product category.
class ImpuestosTest : public consultastest::ConsultasConFilas {
protected:
    // The rolls hold the CUIT as bare digits and the customers keep separators, so the two match
    // only once these are stripped: '30-71234567-1' against '30712345671', '20/28456123/5' against
    // '20284561235'. Customer 1 has two PCIA.BS.AS rows, Regimen 'B' with perception 2.5 and
    // Regimen 'O' with withholding 3, each with 0 for the other rate. CUIT and Distrito alone
    // therefore do not pick one row.
    void cargar() override {
        // Code 12 has 9 on its own row but PorRubro 'S', with 3 for category 4, subcategory 0, and
        // 5 for category 4, subcategory 9. Product 7 is the exact pair 4 and 9. Product 8 has
        // category 4 and a NULL subcategory, which in SQL equals neither 0 nor 9. As 9, 3 and 5
        // differ, a result tells which row gave it; keep them apart when changing these rows.
        ejecutar(
            {"INSERT INTO Provincias (Codigo, Nombre, idPais, Letra) VALUES (1, 'Buenos Aires', 1, 'B')",
             "INSERT INTO Provincias (Codigo, Nombre, idPais, Letra) VALUES (2, 'Ciudad Autónoma de Buenos "
             "Aires', 1, 'C')",
             "INSERT INTO Provincias (Codigo, Nombre, idPais, Letra) VALUES (3, 'Córdoba', 1, 'P')",
             "INSERT INTO Provincias (Codigo, Nombre, idPais, Letra) VALUES (4, 'Santa Fe', 1, 'P')",
             "INSERT INTO Provincias (Codigo, Nombre, idPais, Letra) VALUES (9, 'Ohio', 2, 'P')",
             "INSERT INTO Clientes (IdCliente, Empresa, CUIT, IdRetencionIIBB) VALUES (1, 1, "
             "'30-71234567-1', -1)",
             "INSERT INTO Clientes (IdCliente, Empresa, CUIT, IdRetencionIIBB) VALUES (2, 1, "
             "'20/28456123/5', -1)",
             "INSERT INTO Clientes (IdCliente, Empresa, CUIT, IdRetencionIIBB) VALUES (3, 1, "
             "'27-11111111-1', 10)",
             "INSERT INTO TablaRetencionIIBB_PciaBsAs (Distrito, CUIT, Porc_Percepcion, Porc_Retencion, "
             "Regimen, Convenio) VALUES ('PCIA.BS.AS', '30712345671', 2.5, 0, 'B', 'D')",
             "INSERT INTO TablaRetencionIIBB_PciaBsAs (Distrito, CUIT, Porc_Percepcion, Porc_Retencion, "
             "Regimen, Convenio) VALUES ('PCIA.BS.AS', '30712345671', 0, 3, 'O', 'D')",
             "INSERT INTO TablaRetencionIIBB_PciaBsAs (Distrito, CUIT, Porc_Percepcion, Porc_Retencion, "
             "Regimen, Convenio) VALUES ('CAPITAL', '30712345671', 1.5, 2, 'C', 'M')",
             "INSERT INTO TablaRetencionIIBB_PciaBsAs (Distrito, CUIT, Porc_Percepcion, Porc_Retencion, "
             "Regimen, Convenio) VALUES ('Córdoba', '30712345671', 1.2, 1, 'P', 'D')",
             "INSERT INTO TablaRetencionIIBB_PciaBsAs (Distrito, CUIT, Porc_Percepcion, Porc_Retencion, "
             "Regimen, Convenio) VALUES ('PCIA.BS.AS', '20284561235', 4, 0, 'B', NULL)",
             "INSERT INTO ParametrosIIBB (Empresa, IdProv, Activa, ProvPadronExcel, Percepcion_Min, "
             "Percepcion_Default, Retencion_Min, Retencion_Default) VALUES (1, 1, 'S', 2, 1000, 3, 500, 2)",
             "INSERT INTO ParametrosIIBB (Empresa, IdProv, Activa, ProvPadronExcel, Percepcion_Min, "
             "Percepcion_Default) VALUES (1, 2, 'S', NULL, 0, 1)",
             "INSERT INTO ParametrosIIBB (Empresa, IdProv, Activa, ProvPadronExcel, Percepcion_Default) "
             "VALUES (1, 3, 'S', 1, 5)",
             "INSERT INTO ParametrosIIBB (Empresa, IdProv, Activa, ProvPadronExcel, Percepcion_Default) "
             "VALUES (1, 4, 'N', 2, 5)",
             "INSERT INTO RetencionesIIBB (IdRetencion, Nombre, Porcentaje, IdProv, PorRubro, Empresa, "
             "Sucursal) VALUES (10, 'Tasa fija', 2, 3, 'N', 1, 1)",
             "INSERT INTO RetencionesIIBB (IdRetencion, Nombre, Porcentaje, IdProv, PorRubro, Empresa, "
             "Sucursal) VALUES (11, 'Sin tasa', NULL, 3, NULL, 1, 1)",
             "INSERT INTO RetencionesIIBB (IdRetencion, Nombre, Porcentaje, IdProv, PorRubro, Empresa, "
             "Sucursal) VALUES (12, 'Por rubro', 9, 4, 'S', 1, 1)",
             "INSERT INTO RetencionesIIBB_Rubros (IdRetencion, IdRubro, IdSubRubro, Porcentaje) VALUES (12, "
             "4, 0, 3)",
             "INSERT INTO RetencionesIIBB_Rubros (IdRetencion, IdRubro, IdSubRubro, Porcentaje) VALUES (12, "
             "4, 9, 5)",
             "INSERT INTO Productos (IdProducto, Empresa, Numero, Rubro, SubRubro) VALUES (7, 1, 'A', 4, 9)",
             "INSERT INTO Productos (IdProducto, Empresa, Numero, Rubro, SubRubro) VALUES (8, 1, 'B', 4, "
             "NULL)",
             "INSERT INTO Opciones (Empresa, Sucursal, RetIIBB_BA_Percepcion_Default, "
             "RetIIBB_CABA_Percepcion_Default, RetIIBB_CABA_Retencion_Default) VALUES (1, 1, '0,8', '0,6', "
             "'')"});
        // Code that asks platform::Clock sees 20 November 2026 at 10:00, so results that depend on
        // the day do not change with the day of the run.
        platform::Clock::setFixed(QDateTime(QDate(2026, 11, 20), QTime(10, 0)));
    }
};

}  // namespace impuestostest
