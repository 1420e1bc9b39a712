#include "accounts/ClaveNueva.h"

#include "common/basVornCommonTablas.h"
#include "data/ClaveSiguiente.h"
#include "platform/db/Connection.h"
#include "platform/db/ErrorCodes.h"
#include "platform/runtime/ErrorState.h"

#include <algorithm>

namespace ClaveNueva {

bool LaAsignaElServidor(platform::db::Connection &db) {
    return db.dialect() == platform::db::Dialect::MySql;
}

std::int32_t AsignadaPorElServidor(platform::db::Connection &db) {
    const platform::db::QueryResult r = db.driver().query(QStringLiteral("SELECT LAST_INSERT_ID()"));
    return r.rows.empty() || r.rows.front().empty() ? 0 : r.rows.front().front().toInt();
}

std::int32_t Proponer(const QString &tabla, const QString &campo, platform::db::Connection &db,
                      std::int32_t anterior) {
    return std::max(basVornCommon::ObtenerNuevoIndice(tabla, campo, db), anterior + 1);
}

bool FueClaveDuplicada() {
    return platform::db::ErrorCode::isDuplicateKey(platform::ErrorState::number(),
                                                   platform::ErrorState::description());
}

void EsperarTrasDuplicado(int intento) {
    data::PausaAntesDeReintentar(intento);
}

std::int32_t Insertar(const QString &tabla, const QString &campo, platform::db::Connection &db,
                      const std::function<void(std::int32_t clave)> &insertar) {
    const bool delServidor = LaAsignaElServidor(db);
    std::int32_t clave = 0;
    for (int intento = 1;; ++intento) {
        if (!delServidor) clave = Proponer(tabla, campo, db, clave);
        try {
            insertar(delServidor ? 0 : clave);
            return delServidor ? AsignadaPorElServidor(db) : clave;
        } catch (const platform::VbError &e) {
            platform::ErrorState::set(e);
            if (!FueClaveDuplicada() || intento == IntentosPorClaveDuplicada) throw;
        }
        EsperarTrasDuplicado(intento);
    }
}

}  // namespace ClaveNueva
