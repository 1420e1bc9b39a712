#pragma once

#include <QString>
#include <functional>

namespace platform {
class VbError;
namespace db {
class Connection;
}
}  // namespace platform

// Statements that stay or go together: a savepoint inside the transaction the caller has open on
// the connection (the voucher being written), or a transaction of its own when there is none.
// Whatever is not confirmed is undone when the object ends; the caller's transaction goes on.
class TransaccionAnidada {
public:
    // Failures to begin reach the caller as platform::VbError.
    explicit TransaccionAnidada(platform::db::Connection &conexion);
    ~TransaccionAnidada();
    TransaccionAnidada(const TransaccionAnidada &) = delete;
    TransaccionAnidada &operator=(const TransaccionAnidada &) = delete;

    // Keeps the statements run since the start. Failures reach the caller; the unit stays open.
    void confirmar();
    // Undoes the statements run since the start; never throws. False when that could not be done:
    // the server ended the caller's transaction itself (a deadlock on MySQL), so the work the
    // caller did before is gone too and a retry inside it makes no sense.
    bool deshacer();

private:
    // Entera: inside a unit that began the transaction on a data source, under UnidadesEnteras:
    // no savepoint, and its undo ends the whole transaction.
    enum class Forma { Propia, PuntoDeGuardado, Entera };
    void terminar();
    // Counts the unit out of the one that began the transaction.
    void salir();

    platform::db::Connection &m_conexion;
    Forma m_forma = Forma::Propia;
    QString m_punto;
    bool m_abierta = false;
    // This unit began the connection's transaction: what waits for its end runs when it ends.
    bool m_exterior = false;
    // Counted among the units inside the one that began the transaction.
    bool m_contada = false;
};

// While it lives, a unit begun directly inside the one that began the connection's transaction on
// a data source sets no savepoint of its own: its undo ends the whole transaction. For a caller that
// undoes the whole transaction whenever such a unit is undone, where the savepoint would cost two
// round trips to the server for nothing. Units nested deeper keep their savepoints.
class UnidadesEnteras {
public:
    explicit UnidadesEnteras(platform::db::Connection &conexion);
    ~UnidadesEnteras();
    UnidadesEnteras(const UnidadesEnteras &) = delete;
    UnidadesEnteras &operator=(const UnidadesEnteras &) = delete;

private:
    platform::db::Connection &m_conexion;
    bool m_antes = false;
};

// Runs `accion` once the connection's transaction ends, committed or undone, where the connection
// sees it end, whether a unit began it or not (at once when none is open). A server
// lock that keeps other copies from reading rows this transaction wrote must outlive every nested
// unit. Never throws; `accion` must not either.
void AlTerminarLaTransaccion(platform::db::Connection &conexion, std::function<void()> accion);

// Whether the work runs inside a transaction, as the units judge it: one the connection began, or on
// a data source one a "BEGIN" sent as a statement began.
bool EnTransaccion(platform::db::Connection &conexion);

// Whether the connection's transaction is still open. The engine ends a transaction by itself (a
// server at a deadlock, a file at a full disk) before the caller does: the engine is asked.
bool TransaccionAbierta(platform::db::Connection &conexion);

// A failure a step passes over: kept in the error state. Inside `transaccion` (none: nullptr) it
// is thrown when it ended the transaction itself, since whatever followed would run outside it
// and stay.
void PasarPorAlto(const platform::VbError &falla, platform::db::Connection *transaccion);

// A statement through ObjetoDB with its failure shown and passed over, as clsObjetoDB::Execute with
// the message on does; false when it failed. With `transaccion`, the caller's open transaction on
// ConexionPrincipal, a failure that ended it is thrown instead, without a message.
bool EjecutarPasandoPorAlto(const QString &sql, platform::db::Connection *transaccion);
