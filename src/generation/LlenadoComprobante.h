#pragma once

#include "generation/CabeceraDestino.h"
#include "generation/LineasDestino.h"

#include <QString>
#include <cstdint>
#include <functional>

class clsComprobantes;
class FilasGrupo;
class LecturasCorrida;

// How both destination paths move what they worked out into the run's voucher object: the header
// read from the group's first work row, and each line.
namespace LlenadoComprobante {

// What the header reads of the group's current row.
CabeceraDestino::FilaTramelo FilaDe(const FilasGrupo &fila);

// The voucher cleared and given the header.
void Aplicar(clsComprobantes &comprobante, const CabeceraDestino::Cabecera &cabecera);

// One line added with its product's defaults, then the line's own values.
void Agregar(LecturasCorrida &lecturas, clsComprobantes &comprobante, const LineasDestino::Linea &linea);

// The header's services of the program: the customer's letter, the main price list, the origin's
// number text given by the caller, and PF_AFECTA_GRAVAMEN.
// The run's reads keep the main list and the option; they must outlive the services.
CabeceraDestino::Servicios Servicios(LecturasCorrida &lecturas,
                                     std::function<QString(std::int32_t)> textoNumeroOrigen);

}  // namespace LlenadoComprobante
