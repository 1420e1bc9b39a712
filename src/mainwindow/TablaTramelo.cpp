#include "mainwindow/TablaTramelo.h"

#include "common/ConsultasComunes.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/ErrorState.h"
#include "session/MsgBoxTraducido.h"

namespace TablaTramelo {

void EjecutarPasandoFallos(platform::db::Connection &trabajo, const QStringList &sentencias) {
    for (const QString &sql : sentencias) {
        try {
            trabajo.execute(sql);
        } catch (const platform::VbError &) {
            platform::ErrorState::clear();
        }
    }
}

Transaccion::Transaccion(platform::db::Connection &trabajo) : m_trabajo(trabajo) {
    m_trabajo.beginTrans();
}

Transaccion::~Transaccion() {
    if (!m_abierta) return;
    try {
        m_trabajo.rollbackTrans();
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
    }
}

void Transaccion::Confirmar() {
    m_trabajo.commitTrans();
    m_abierta = false;
}

void InformarFallo(const QString &contexto, const platform::VbError &error) {
    consultas::RestaurarPuntero();
    mMainTramvale::MsgBoxTraducido(contexto + QStringLiteral(": ") + error.description(),
                                   platform::MsgStyle::Exclamation);
}

}  // namespace TablaTramelo
