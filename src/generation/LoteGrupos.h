#pragma once

#include <QElapsedTimer>
#include <memory>

namespace platform::db {
class Connection;
}
class TransaccionAnidada;

// The groups of a run made durable together: one transaction on the main connection across
// groups, each group a savepoint inside it, committed once 100 ms have passed or 50 groups are
// done. A crash loses only whole groups with their origin marks, which a later run writes again;
// each commit waits for the disk as any other. On a data source each group stays its own
// transaction: a deadlock there ends the whole transaction, and would take earlier groups with it.
// The batch still keeps its time there: what its groups leave to tell waits for its end on both.
class LoteGrupos {
public:
    static constexpr int GruposPorLote = 50;
    static constexpr int MilisegundosPorLote = 100;

    explicit LoteGrupos(platform::db::Connection &conexion);
    // Commits what is still open; a failure then undoes the batch and stays in the error state.
    ~LoteGrupos();
    LoteGrupos(const LoteGrupos &) = delete;
    LoteGrupos &operator=(const LoteGrupos &) = delete;

    // Before a group writes: begins a batch when none is going, with its transaction when the
    // connection batches. True when it began a transaction, which may have waited for another
    // copy's batch to end. A lock held past the wait reaches the caller (platform::VbError):
    // nothing was begun.
    bool abrir();
    // Counts a group done; answers whether the batch is due for its end.
    bool grupoHecho();
    // Ends the batch going, if any, committing its transaction. On failure the transaction is
    // undone and the failure (platform::VbError) reaches the caller: its groups are gone.
    void confirmar();
    // Whether the batch holds a transaction of its own.
    bool abierto() const { return static_cast<bool>(m_unidad); }

    // The time a batch stays open (tests give a longer one to count commits); 0: the usual.
    static void EstablecerPlazo(int milisegundos);

private:
    platform::db::Connection &m_conexion;
    std::unique_ptr<TransaccionAnidada> m_unidad;
    bool m_enCurso = false;
    QElapsedTimer m_reloj;
    int m_grupos = 0;
};
