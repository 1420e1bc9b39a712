#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Steps that stay or go together on the main connection, in a transaction of their own through
// clsObjetoDB: every step is tried, unless the server ended the transaction with a failure (what
// followed would be written on its own); the transaction is committed when every step was kept and
// rolled back otherwise. Only then are the failures told, each after what it concerns: no box
// stands while the unit holds the rows.
namespace UnidadDeSentencias {

struct Paso {
    // False, or platform::VbError, with the failure in the error state.
    std::function<bool()> hacer;
    // What the step concerns, before its failure's description ("Comprobante 12"); none: the
    // description alone.
    QString nombre = {};
};

// A statement run through clsObjetoDB::Execute, which shows nothing of its own.
Paso Sentencia(const QString &sql, const QString &nombre = {});

// Runs the steps as one unit, then hands `avisar` the failures (begin, steps, commit), once the
// transaction has ended; `avisar` is not called when there are none. A rollback that fails after a
// step did is kept in the error state only: the step's refusal says why nothing stayed. True when
// every step was kept.
bool Ejecutar(const std::vector<Paso> &pasos, const std::function<void(const QStringList &fallas)> &avisar);

}  // namespace UnidadDeSentencias
