#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// CategoriaComprobante: the category of the chosen origins, read from the origin vouchers'
// additional field named by "PF_Comodin", and what it sets on the destination rows; on the way the
// seller is taken from the origins. Statements run on ConexionPrincipal; failures reach the caller.
namespace CategoriaComprobante {

// The code of a field value (upper-cased and trimmed): "/" is "M", "A" and blank are "B", "X" is
// "R", any other text is itself.
QString Codigo(const QString &valor);

// The origins, in the order their values are read. In single mode the origin whose NroInterno is
// `nroInterno`; otherwise the pending, not annulled origins of the grouped choice `filtro`
// (FiltroSeleccionGlobal), oldest date first, then by number. Empty when the input cannot name
// any origin (a NroInterno or a range that is not a number, a date that is not one).
struct Origenes {
    bool uno = true;
    QString nroInterno;  // the Tag of the origin number
    std::int32_t tipo = 0;
    std::int32_t empresa = 0;
    std::int32_t sucursal = 0;
    std::array<QString, 8> filtro;
};
QString Sentencia(const Origenes &origenes);

// What the reading found. `codigo` is empty when there was no origin or the user stopped at the
// question; `numeroVendedor` is the seller of the last origin with a value of the field.
struct Resultado {
    QString codigo;
    bool detenida = false;
    std::optional<QString> numeroVendedor;
};
// Reads the origins and the value of each; `continuar` is asked whenever an origin's value
// differs from the one that gave the category (the answer Yes keeps it).
Resultado Leer(const Origenes &origenes, const QString &nombreCampo, const std::function<bool()> &continuar);

// What a category code sets on the destination (another code sets nothing).
struct Destino {
    bool aplica = false;
    bool dosFilas = false;  // "M": both rows in use; else one row
    QString letra0;
    std::optional<QString> letra1;
    bool letraAutomatica = false;
    bool letraAntes = false;  // "B", "E": the letter is set before the two check boxes
    bool reglaIgual = false;  // "M": the rule "=" on row 0 (and so on row 1)
    bool recargo = false;     // "R/": the surcharge of "PF_Recargo"
};
Destino DestinoDe(const QString &codigo);

}  // namespace CategoriaComprobante
