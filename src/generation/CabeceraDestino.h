#pragma once

#include "generation/ValoresVentanaPrincipal.h"
#include "platform/runtime/Currency.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <optional>

// The header of a destination voucher, filled from a destination row of the main window and the
// first work row of the group: the one-row path uses row 0, the two-row path each row in turn.
namespace CabeceraDestino {

// What the header reads of the group's first Tramelo row.
struct FilaTramelo {
    QVariant IdCliente, IVA_Tipo, IdVendedor, IdLista, DescuentoPorc, NroInterno;
    QVariant Tipo, Letra, Boca, Numero;
};

struct Cabecera {
    std::int32_t IdCliente = 0;
    bool LetraAutomatica = false;
    QString LetraEscrita;  // as typed in the destination row
    QString Letra;         // as the voucher takes it
    QString CalculaIVA;
    QDateTime Fecha, Vencimiento, FechaIva;
    std::int32_t TipoIVA = 0;
    std::int16_t Boca = 0;
    std::int32_t IdVendedor = -1;
    std::int32_t IdListaDePrecios = 0;
    QString DescuentoGeneral;
    std::optional<QString> RecargoGeneral;
    QString Observaciones;
    bool Electronica = false;
    std::int32_t CondicionVenta = 0;
    std::int32_t Tipo = 1;
    bool AfectaStock = false;
};

struct Servicios {
    // The letter the customer's VAT condition gives the voucher; empty keeps the typed one.
    std::function<QString(std::int32_t idCliente)> letraDelCliente;
    // The company's main price list, created when it is missing.
    std::function<std::int32_t()> listaPrincipal;
    // The origin's number text for the duplicate mode's observation.
    std::function<QString(std::int32_t nroInterno)> textoNumeroOrigen;
    QString afectaGravamen;  // PF_AFECTA_GRAVAMEN
};

Cabecera UnaFila(const ValoresVentanaPrincipal &valores, const FilaTramelo &fila, const Servicios &servicios);

// Destination row `i` of the two-row path. Its date is today's (the typed date goes to the VAT date
// and the due date); a letter typed as "X" never takes the customer's.
Cabecera DosFilas(const ValoresVentanaPrincipal &valores, int i, const FilaTramelo &fila,
                  const Servicios &servicios);

}  // namespace CabeceraDestino
