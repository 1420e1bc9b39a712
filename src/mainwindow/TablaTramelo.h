#pragma once

#include <QStringList>

namespace platform {
class VbError;
}
namespace platform::db {
class Connection;
}

// What the review window and the billing analysis share of the run's work table Tramelo, in the
// temporary database reached through the run's own connection.
namespace TablaTramelo {

// The review's columns, added on every load of the window.
inline const QStringList ColumnasRevision = {
    QStringLiteral("ALTER TABLE Tramelo ADD COLUMN Selec TEXT(1)"),
    QStringLiteral("ALTER TABLE Tramelo ADD COLUMN Importe CURRENCY")};

// Runs each statement in turn, passing over its failure: an added column that is already there, a
// table dropped that is not. The error state is left clear.
void EjecutarPasandoFallos(platform::db::Connection &trabajo, const QStringList &sentencias);

// A transaction on the work connection: the rows a step rewrites change together or not at all.
// Rolled back when it goes out of scope without Confirmar (a failing rollback is recorded).
class Transaccion {
public:
    explicit Transaccion(platform::db::Connection &trabajo);
    ~Transaccion();
    Transaccion(const Transaccion &) = delete;
    Transaccion &operator=(const Transaccion &) = delete;
    void Confirmar();

private:
    platform::db::Connection &m_trabajo;
    bool m_abierta = true;
};

// A failure that stops a step of the review or the analysis, told to the user (exclamation style):
// what could not be done, ": " and the error's description.
void InformarFallo(const QString &contexto, const platform::VbError &error);

}  // namespace TablaTramelo
