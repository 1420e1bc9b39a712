#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class QComboBox;
namespace platform::db {
class Connection;
}

// Generic look-ups over the family database. Table and column names, conditions and key values
// are SQL pieces written by the caller (who quotes texts); numbers are written here.
namespace basVornCommon {

// Fills the combo from the table; each item's data is the row's id, -1 for the synthetic
// "(Seleccionar)" and "(Vacío)" items (or the caller's texts, which receive the defaults).
// A company of -99 adds no condition; any other value is written as it is (-1 included).
void LlenarComboDesdeTabla(QComboBox *combo, const QString &tabla, const QString &campoTexto,
                           const QString &campoId, const QString &condicion, bool agregarSeleccionar,
                           QString &textoSeleccionar, QString &textoVacio, const QString &campoOrden,
                           std::int16_t empresa);

// The company's name; -99 stands for the current company (written back). Failures reach the caller.
QString NombreEmpresa(std::int32_t &codigoEmpresa);

// One column of the first matching row: the default for blank key values and Null, an empty text
// when no row matches. Company and branch: -1 current, -99 none. Failures reach the caller.
QString ObtenerValorCampo(const QString &tabla, const QString &campoClave, const QString &valorClave,
                          const QString &campoDevolver, std::int32_t empresa, std::int32_t sucursal,
                          const QString &condicionExtra, const QString &porDefecto);
// Several columns of the same row in one read, each as ObtenerValorCampo answers it.
QStringList ObtenerValoresCampos(const QString &tabla, const QString &campoClave, const QString &valorClave,
                                 const QStringList &camposDevolver, std::int32_t empresa,
                                 std::int32_t sucursal, const QString &condicionExtra,
                                 const QString &porDefecto);

// The id of the first matching row: -1 for no row or a condition ending in an empty text literal,
// 0 after any other failure (left in the error state).
std::int32_t ObtenerId(const QString &tabla, const QString &campoId, const QString &condicion,
                       std::int32_t empresa, std::int32_t sucursal);

// The highest value of the column plus one, as each database mode has always answered it (an
// empty table gives 2 on the Jet file and 1 with a data source).
std::int32_t ObtenerNuevoIndice(const QString &tabla, const QString &campo,
                                platform::db::Connection &conexion);

// The value of the additional field named (any case; the name is written back in capitals) for
// one owner row; empty when the field or the value does not exist.
QString ValorComodinPorNombre(QString &nombreCampo, const QString &tabla, std::int32_t IdCampo,
                              std::int32_t IdCampo2);

}  // namespace basVornCommon
