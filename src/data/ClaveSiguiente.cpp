/*
 * Proposes the next key without reserving it, so the insert itself settles who gets it and a loser
 * pauses and proposes again.
 */
#include "data/ClaveSiguiente.h"

#include "platform/db/Connection.h"
#include "platform/db/ErrorCodes.h"
#include "platform/runtime/ErrorState.h"

#include <QRandomGenerator>
#include <QThread>
#include <algorithm>

namespace data {

std::int32_t ClaveSiguiente(const QString &tabla, const QString &campo, platform::db::Connection &conexion,
                            const QString &condicion) {
    QString sql = QStringLiteral("SELECT MAX(") + campo + QStringLiteral(") FROM ") + tabla;
    if (!condicion.isEmpty()) sql += QStringLiteral(" WHERE ") + condicion;
    conexion.reportStatement(sql);
    const platform::db::QueryResult r = conexion.driver().query(sql);
    // MAX over no rows yields Null, so an empty table starts at 1; a maximum of 41 gives 42.
    const QVariant maximo = r.rows.empty() || r.rows.front().empty() ? QVariant() : r.rows.front().front();
    return maximo.isNull() ? 1 : static_cast<std::int32_t>(maximo.toLongLong() + 1);
}

bool FalloPorOtraCopia() {
    const long numero = platform::ErrorState::number();
    const QString descripcion = platform::ErrorState::description();
    return platform::db::ErrorCode::isDuplicateKey(numero, descripcion) ||
           platform::db::ErrorCode::isLockConflict(numero, descripcion);
}

void PausaAntesDeReintentar(int intento) {
    constexpr unsigned TopeMs = 250;
    // Attempt 1 has a ceiling of 4 ms, attempt 3 of 16; from 7 on, 256 is cut to 250.
    const unsigned techo = std::min(TopeMs, 2u << std::clamp(intento, 0, 8));
    // The upper end of bounded is excluded, hence the + 1.
    QThread::msleep(QRandomGenerator::global()->bounded(1u, techo + 1));
}

}  // namespace data
