#pragma once

#include "platform/runtime/Currency.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

// A cashier's shifts: the opening and closing events in Turnos with the amounts declared per means
// in Turnos_Detalles, and the comparison of a declared amount with what the system recorded for the
// same user and day. A positive difference means the cashier declared less than expected. The
// comparisons read afresh on every call; their failures reach the caller.
class clsTurnos {
public:
    // Takes the current currency from the option MonedaCorriente (1 when empty) for its life.
    clsTurnos();

    // The user has an event of that kind ("A" an opening) on that day.
    bool UsuarioAbrioCerroTurno(std::int32_t IdUsuario, const QDateTime &Fecha, const QString &AbrioCerro);

    // Cash in the current currency, or in Moneda: the openings' declarations of the day plus the
    // user's cash-book rows of the day, minus TotalDeclarado.
    platform::Currency DiferenciaMonedaCorriente(std::int32_t IdUsuario, const QDateTime &Fecha,
                                                 platform::Currency TotalDeclarado);
    platform::Currency DiferenciaMonedaExtranjera(std::int32_t IdUsuario, const QDateTime &Fecha,
                                                  platform::Currency TotalDeclarado, std::int16_t Moneda);
    // Card slips of the day, of one card when CodigoTarjeta is given: a whole number, else the
    // conversion error reaches the caller.
    platform::Currency DiferenciaTarjetas(std::int32_t IdUsuario, const QDateTime &Fecha,
                                          platform::Currency TotalDeclarado, const QString &CodigoTarjeta);
    platform::Currency DiferenciaCheques(std::int32_t IdUsuario, const QDateTime &Fecha,
                                         platform::Currency TotalDeclarado);
    platform::Currency DiferenciaDepositos(std::int32_t IdUsuario, const QDateTime &Fecha,
                                           platform::Currency TotalDeclarado);

    // A new event, its kind trimmed and in capitals and its observations cut to 100 characters, also
    // in the caller's variables; its NroInterno, or 0 when nothing was written.
    std::int32_t AgregarTurno(std::int32_t IdUsuario, QString &AperturaCierre, const QDateTime &Fecha,
                              std::int16_t NroCaja, QString &Observaciones);
    // One declared amount of an event; a refused insert is shown and answered false.
    bool AgregarTurnoDetalle(std::int32_t NroInterno, std::int32_t Medio, const QString &CodigoMedio,
                             platform::Currency ImporteDeclarado);

private:
    std::int16_t m_monedaCorriente = 1;
};
