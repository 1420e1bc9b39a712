#include "generation/EsperaCAE.h"

#include "common/mMainTramvaleInterfaz.h"
#include "controls/frmMess.h"
#include "data/ConexionPrincipal.h"
#include "generation/Corrida.h"
#include "generation/MarcasElectronicas.h"
#include "generation/SqlCorrida.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"

#include <QApplication>

namespace EsperaCAE {

namespace {

constexpr std::int32_t TipoFactura = 1;

// The wait window, shown only where there are windows, and closed on every way out.
class VentanaEspera {
public:
    VentanaEspera() {
        if (!hayVentanas()) return;
        frmMess::Instancia().Mensaje(TextoEspera);
        frmMess::Instancia().Mostrar();
        m_abierta = true;
    }
    ~VentanaEspera() {
        if (m_abierta) frmMess::Instancia().Cerrar();
    }
    VentanaEspera(const VentanaEspera &) = delete;
    VentanaEspera &operator=(const VentanaEspera &) = delete;

private:
    static bool hayVentanas() {
        return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
    }
    bool m_abierta = false;
};

bool SigueMarcada(platform::db::Connection &conexion, std::int32_t nroInterno) {
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT CAE FROM Facturas WHERE Tipo = ") + SqlCorrida::Numero(TipoFactura) +
                QStringLiteral(" AND NroInterno = ") + SqlCorrida::Numero(nroInterno) +
                QStringLiteral(" AND LETRA <> 'X'"),
            conexion);
    if (rs.EOF_()) return false;
    const QVariant cae = rs.value(QStringLiteral("CAE"));
    return !cae.isNull() && cae.toString() == MarcasElectronicas::Marca;
}

}  // namespace

std::int64_t Segundos(const QString &tiempo) {
    const QStringList partes = tiempo.split(QLatin1Char(':'));
    std::int64_t total = 0;
    for (const QString &parte : partes) total = total * 60 + parte.trimmed().toLongLong();
    return total;
}

bool HayFacturas(const std::array<std::int32_t, 2> &tiposDestino) {
    return tiposDestino[0] == TipoFactura || tiposDestino[1] == TipoFactura;
}

void Esperar(platform::db::Connection &conexion, const std::vector<std::int32_t> &generados,
             const QString &tiempoEspera, const Reloj &reloj) {
    VentanaEspera ventana;
    const std::int64_t limite = Segundos(tiempoEspera) * 1000;
    std::int64_t inicio = reloj.milisegundos();
    try {
        for (bool listo = false; !listo;) {
            listo = true;
            QCoreApplication::processEvents();
            for (std::size_t i = 1; i < generados.size(); ++i) {
                if (SigueMarcada(conexion, generados[i])) listo = false;
                // Asked after every poll once the time is over, also after a voucher already
                // authorised; the answer after the pass's last voucher decides.
                if (reloj.milisegundos() - inicio <= limite) continue;
                const int respuesta = platform::Dialogs().messageBox(
                    PreguntaReintento, platform::MsgStyle::RetryCancel | platform::MsgStyle::Question,
                    QString());
                if (respuesta == platform::MsgAnswer::Retry)
                    inicio = reloj.milisegundos();
                else
                    listo = true;
            }
            if (!listo) reloj.pausa(PausaEntrePasadas);
        }
    } catch (const platform::VbError &error) {
        // The printing goes on; it holds back the invoices still waiting.
        platform::ErrorState::set(error);
        platform::Dialogs().messageBox(error.description(), platform::MsgStyle::Exclamation, QString());
    }
}

}  // namespace EsperaCAE

void Corrida::EsperarCAE() {
    if (!EsperaCAE::HayFacturas(m_valores.cboTipoDestino)) return;
    auto &conexion = mMainTramvale::Sesion().ConexionPrincipal;
    if (!conexion) data::FaltaObjeto();
    EsperaCAE::Esperar(*conexion, m_estado.NroInternosGenerados, m_valores.Retenidos.TiempoEsperaCAE,
                       EsperaCAE::RelojDelPrograma());
}
