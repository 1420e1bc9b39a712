#pragma once

#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <optional>

// FiltroSeleccionGlobal: the grouped choice of origins, elements 0 to 7 of ParametrosBusqueda:
// 0 the customer ("0" all customers), 1 and 2 the dates, 3 and 4 the numbers, 5 the state (empty
// for any), 6 the voucher additional field ("-1" none) and 7 its value. An empty element 0 means
// that no choice was made.
namespace FiltroSeleccionGlobal {

using Elementos = std::array<QString, 8>;

// What the user set in the window.
struct Entrada {
    QString fechaDesde;
    QString fechaHasta;
    QString numeroDesde;
    QString numeroHasta;
    bool todosLosClientes = false;
    QString clienteTag;  // the IdCliente of the customer validated in the customer box
    std::int32_t estado = 0;
    std::int32_t idComodin = -1;
    QString valorCampo;
};

enum class Foco { FechaDesde, FechaHasta, NumeroDesde, NumeroHasta, Cliente };
struct Fallo {
    QString mensaje;
    Foco foco;
};
// The checks of "Aceptar", in order; the first failure.
std::optional<Fallo> Validar(const Entrada &entrada);

Elementos Armar(const Entrada &entrada);

// The elements read back from ParametrosBusqueda, and written there.
Elementos Leer();
void Escribir(const Elementos &elementos);

// Elements 1 to 4 in SQL form: the dates as DATEVALUE of 'dd/mm/yyyy', the numbers as numbers;
// none when one of them is not what it should be.
struct Rango {
    QString fechaDesde;
    QString fechaHasta;
    QString numeroDesde;
    QString numeroHasta;
};
std::optional<Rango> RangoSql(const Elementos &elementos);

// The pending vouchers of the choice, in number order (NroInterno, Letra, Numero). With the
// billing analysis the customer and the state are not conditions. Empty when a date or number of
// the elements is not one.
QString SentenciaListado(std::int32_t tipoComp, const Elementos &elementos, bool analisis,
                         std::int32_t empresa, std::int32_t sucursal);
// Whether the choice checks an additional field, and the statement that finds the voucher's value.
bool FiltraCampo(const Elementos &elementos);
QString SentenciaCampo(const Elementos &elementos, std::int32_t tipoComp, std::int32_t nroInterno);
// One line of the list: the letter, " - " and the number in eight digits.
QString LineaListado(const QString &letra, const QVariant &numero);

}  // namespace FiltroSeleccionGlobal
