/*
 * Inserts rows under a fresh key, either assigned by the MySQL server and read back, or proposed
 * before the insert as the highest plus one. The public insert functions differ in where the
 * proposal comes from and share one retry loop, which calls the caller's insert again after a
 * duplicate key. That loop and FueClaveDuplicada communicate through platform::ErrorState, so the
 * caught error must be stored there before the test.
 */
#include "accounts/ClaveNueva.h"

#include "common/basVornCommonTablas.h"
#include "data/ClaveSiguiente.h"
#include "data/basFuncionesCompartidasADO.h"
#include "platform/db/Connection.h"
#include "platform/db/EngineSyntax.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/ServerAnswers.h"
#include "platform/runtime/ErrorState.h"

#include <algorithm>

namespace ClaveNueva {

bool LaAsignaElServidor(platform::db::Connection &db) {
    return db.dialect() == platform::db::Dialect::MySql;
}

std::int32_t AsignadaPorElServidor(platform::db::Connection &db) {
    // The insert's own answer may have brought it: no second round trip.
    if (const std::optional<std::int64_t> clave = platform::db::generatedKey(db)) return std::int32_t(*clave);
    const platform::db::QueryResult r = db.driver().query(db.syntax().generatedKeyStatement());
    // An answer without rows or columns gives 0 and not an error.
    return r.rows.empty() || r.rows.front().empty() ? 0 : r.rows.front().front().toInt();
}

std::int32_t Proponer(const QString &tabla, const QString &campo, platform::db::Connection &db,
                      std::int32_t anterior) {
    // If key 41 was refused and the table still answers 41 as the next one, anterior + 1 makes the
    // new proposal 42. On the first attempt anterior is 0, so the proposal is at least 1.
    return std::max(basVornCommon::ObtenerNuevoIndice(tabla, campo, db), anterior + 1);
}

bool FueClaveDuplicada() {
    return platform::db::ErrorCode::isDuplicateKey(platform::ErrorState::number(),
                                                   platform::ErrorState::description());
}

void EsperarTrasDuplicado(int intento) {
    data::PausaAntesDeReintentar(intento);
}

namespace {

// delServidor: the insert leaves the key out and the server's is read back on db.
std::int32_t insertarConReintentos(const std::function<std::int32_t(std::int32_t anterior)> &proponer,
                                   platform::db::Connection *db, bool delServidor,
                                   const std::function<void(std::int32_t clave)> &insertar) {
    std::int32_t clave = 0;
    for (int intento = 1;; ++intento) {
        // The key that just failed goes back in as anterior, which makes every proposal higher
        // than the one before. Server-assigned keys need no proposal.
        if (!delServidor) clave = proponer(clave);
        try {
            insertar(delServidor ? 0 : clave);
            // The key is read straight after the insert on the same connection, before another
            // insert there can replace it.
            return delServidor ? AsignadaPorElServidor(*db) : clave;
        } catch (const platform::VbError &e) {
            platform::ErrorState::set(e);
            // The last permitted duplicate leaves here without a further pause, as do failures
            // that a new key would not cure.
            if (!FueClaveDuplicada() || intento == IntentosPorClaveDuplicada) throw;
        }
        EsperarTrasDuplicado(intento);
    }
}

}  // namespace

std::int32_t Insertar(const QString &tabla, const QString &campo, platform::db::Connection &db,
                      const std::function<void(std::int32_t clave)> &insertar) {
    return insertarConReintentos([&](std::int32_t anterior) { return Proponer(tabla, campo, db, anterior); },
                                 &db, LaAsignaElServidor(db), insertar);
}

std::int32_t InsertarConClavePropia(const QString &tabla, const QString &campo,
                                    const std::function<void(std::int32_t clave)> &insertar) {
    return InsertarConClavePropia(
        [&] {
            return static_cast<std::int32_t>(
                basFuncionesCompartidasADO::ProximoId(tabla, campo, QString(), QString(), QString(), 0));
        },
        insertar);
}

std::int32_t InsertarConClavePropia(const std::function<std::int32_t()> &siguiente,
                                    const std::function<void(std::int32_t clave)> &insertar) {
    // The null connection is never dereferenced: with delServidor false the loop returns the
    // proposed key and does not ask the server.
    return insertarConReintentos([&](std::int32_t anterior) { return std::max(siguiente(), anterior + 1); },
                                 nullptr, false, insertar);
}

}  // namespace ClaveNueva
