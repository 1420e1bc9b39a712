#pragma once

#include "platform/runtime/ErrorState.h"

#include <QString>

namespace platform::db {
class Connection;
}

// Which builds may number on one family database. Copies of the program keep each other from
// taking one number through locks whose names, and rules whose details, a later build may change:
// a copy of an older build would then not wait for a newer one and could give a number twice. The
// database keeps the protocol of the newest build that numbered there, in a row of `Defaults`
// (owner "TRAMVALE"; the family's table of settings by key), and an older build writes no voucher,
// cheque or certificate there. Reading and printing need nothing of it.
namespace data::ProtocoloNumeracion {

// The numbering protocol of this build: the lock names (BloqueoNombrado::nombreEnElServidor, the
// series lock of BloqueoSerie, the counters of NumeroCompartido) and the rules that give a voucher,
// cheque or certificate its number. Raise it by one whenever any of them changes, so that no copy of
// an earlier build numbers beside this one.
inline constexpr int Actual = 1;

// Where the record is kept.
inline const QString Tabla = QStringLiteral("TRAMVALE");
inline const QString Campo = QStringLiteral("ProtocoloNumeracion");

// Before numbering on the family database, where the numbering's locks are taken or about to be:
// records this build's protocol where the record is missing or older, and throws Rechazo where a
// newer build numbered, with nothing written. Outside a transaction it asks the database once for
// each session of the connection. Inside one it reads the record again once for the outermost
// transaction, on a server with a shared lock kept to its end: a newer build's raise waits for
// the numbers this transaction takes, and every later transaction sees the raise, whatever was
// kept of an earlier answer. A refusal is kept for the session: the record never goes down, and a
// record that is no whole number is refused as a newer build's. Inside a transaction is what
// EnTransaccion says, a "BEGIN" sent as a statement too. A connection's first look inside a
// transaction, which may raise the record, takes the record's turn on a server: waited for in the
// order the copies came and within the bound of every lock's wait, and kept until the transaction
// ends, however it began. What is known of a connection is never known of one opened later.
void Comprobar(platform::db::Connection &conexion);

// What a clerk is told: the database's protocol (as the record holds it), and this build's.
QString MensajeRechazo(int protocoloDeLaBase);
QString MensajeRechazo(const QString &protocoloDeLaBase);

// The refusal as it reaches the caller.
platform::VbError Rechazo(const QString &protocoloDeLaBase);

}  // namespace data::ProtocoloNumeracion
