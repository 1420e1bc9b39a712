#include "taxes/ReintentoCincoSegundos.h"

#include "common/ConsultasComunes.h"
#include "platform/db/HeldWork.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/RelojMonotono.h"
#include "session/MsgBoxTraducido.h"

namespace {

constexpr int SegundosSinPreguntar = 5;
constexpr int PausaEntreIntentos = 100;  // ms: another copy holding the table gets time to finish

}  // namespace

ReintentoCincoSegundos::ReintentoCincoSegundos(QString etiqueta)
    : m_etiqueta(std::move(etiqueta)), m_inicio(platform::RelojEnUso().milisegundos()) {}

bool ReintentoCincoSegundos::Ejecutar(const std::function<void()> &paso) {
    const platform::RelojMonotono &reloj = platform::RelojEnUso();
    for (;;) {
        try {
            paso();
            platform::ErrorState::clear();
            return true;
        } catch (const platform::VbError &e) {
            platform::ErrorState::set(e);
        }
        // Whole seconds, as the elapsed time reads "hh:mm:ss".
        if ((reloj.milisegundos() - m_inicio) / 1000 <= SegundosSinPreguntar) {
            reloj.pausa(PausaEntreIntentos);
            continue;
        }
        // Nobody is asked while other terminals may wait on this one: the caller's unit gets the failure.
        if (platform::db::HeldWork::any()) return false;
        consultas::RestaurarPuntero();
        const int respuesta = mMainTramvale::MsgBoxTraducido(
            m_etiqueta + platform::ErrorState::description(),
            platform::MsgStyle::RetryCancel | platform::MsgStyle::Question, QString());
        if (respuesta != platform::MsgAnswer::Retry) return false;
        m_inicio = reloj.milisegundos();
    }
}
