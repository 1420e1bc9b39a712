#include "accounts/ClaveNueva.h"

#include "common/basVornCommonTablas.h"
#include "platform/db/ErrorCodes.h"
#include "platform/runtime/ErrorState.h"

#include <QRandomGenerator>
#include <QThread>
#include <algorithm>

namespace ClaveNueva {

std::int32_t Proponer(const QString &tabla, const QString &campo, platform::db::Connection &db,
                      std::int32_t anterior) {
    return std::max(basVornCommon::ObtenerNuevoIndice(tabla, campo, db), anterior + 1);
}

bool FueClaveDuplicada() {
    return platform::db::ErrorCode::isDuplicateKey(platform::ErrorState::number(),
                                                   platform::ErrorState::description());
}

void EsperarTrasDuplicado(int intento) {
    QThread::msleep(QRandomGenerator::global()->bounded(1u, 2u + 4u * static_cast<unsigned>(intento)));
}

}  // namespace ClaveNueva
