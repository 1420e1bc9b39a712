#pragma once

#include "platform/runtime/Currency.h"

#include <QString>
#include <QVariant>
#include <cstdint>

// Tax codes, rates and kinds of products and their combinations. Failures reach the caller.
namespace basVornCommon {

// The session's default VAT rate (EstadoSesion::AlicuotaPorDefecto).
platform::Currency AlicuotaPorDefecto();

// The named column of the product combination as text; the default for no row or Null (an
// invalid QVariant when none is passed).
QVariant DatosProductoCombinacion(std::int32_t IdProducto, std::int32_t IdCombinacion, QString &campo,
                                  const QVariant &porDefecto = QVariant());

// The rate of the tax code, or the default (-1 stands for AlicuotaPorDefecto and is written back).
platform::Currency AlicuotaImpuesto(QString &codigo, platform::Currency &alicuotaPorDefecto);

// The tax kind (G, N, E) of the code as stored, or the default: its first character in
// capitals, "G" when empty (written back).
QString CategoriaIVAImpuesto(QString &codigo, QString &categoriaPorDefecto);

// The sales VAT rate of the product in the current company, by id or (with IdProducto 0) by
// code: "21" for a Null rate, an invalid QVariant (the empty value) when nothing matches.
QVariant AlicuotaIVAProducto(const QString &codigoProducto, std::int32_t &IdProducto,
                             std::int32_t &IdCombinacion);

}  // namespace basVornCommon
