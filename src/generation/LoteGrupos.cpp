/*
 * Commits destination groups in batches instead of one by one. The caller opens a batch with
 * abrir, reports each group to grupoHecho, and calls confirmar when that returns true; the
 * destructor confirms whatever is still open.
 */
#include "generation/LoteGrupos.h"

#include "data/TransaccionAnidada.h"
#include "platform/db/Connection.h"
#include "platform/db/ErrorCodes.h"
#include "platform/runtime/ErrorState.h"

namespace {

const QString MensajeLoteDeshecho = QStringLiteral(
    "La base de datos deshizo por su cuenta la transacción de los últimos grupos: no se generaron y "
    "quedan pendientes.");

// Shared by all batches of the process; 0 or a negative value in EstablecerPlazo brings the
// default back.
int plazo = LoteGrupos::MilisegundosPorLote;

}  // namespace

void LoteGrupos::EstablecerPlazo(int milisegundos) {
    plazo = milisegundos > 0 ? milisegundos : MilisegundosPorLote;
}

LoteGrupos::LoteGrupos(platform::db::Connection &conexion) : m_conexion(conexion) {}

LoteGrupos::~LoteGrupos() {
    try {
        confirmar();
    } catch (const platform::VbError &e) {
        // An exception must not leave a destructor, so the failure is recorded instead.
        platform::ErrorState::set(e);
    }
}

bool LoteGrupos::abrir() {
    // False also means a batch already running, whose clock and count go on unchanged.
    if (m_enCurso) return false;
    // A caller's transaction already holds the groups; a data source commits each group itself.
    const bool propia = m_conexion.dialect() != platform::db::Dialect::MySql && !m_conexion.inTransaction();
    if (propia) m_unidad = std::make_unique<TransaccionAnidada>(m_conexion);
    m_enCurso = true;
    m_reloj.start();
    m_grupos = 0;
    return propia;
}

bool LoteGrupos::grupoHecho() {
    if (!m_enCurso) return false;
    return ++m_grupos >= GruposPorLote || m_reloj.elapsed() >= plazo;
}

void LoteGrupos::confirmar() {
    // Cleared before anything can throw, so abrir can start a new batch after a failure.
    m_enCurso = false;
    if (!m_unidad) return;
    std::unique_ptr<TransaccionAnidada> unidad = std::move(m_unidad);
    // The file ended the transaction by itself (a full disk): the batch went with it.
    if (!TransaccionAbierta(m_conexion)) {
        unidad->deshacer();
        throw platform::VbError(platform::db::ErrorCode::ProviderFailure, MensajeLoteDeshecho);
    }
    try {
        unidad->confirmar();
    } catch (const platform::VbError &) {
        unidad->deshacer();
        throw;
    }
}
