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
#include "platform/dialogs/HeldDialogs.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"

#include <QApplication>

namespace EsperaCAE {

namespace {

constexpr std::int32_t TipoFactura = 1;

bool g_enCurso = false;

// Marks the wait as on for as long as it lasts.
struct EnEspera {
    EnEspera() { g_enCurso = true; }
    ~EnEspera() { g_enCurso = false; }
    EnEspera(const EnEspera &) = delete;
    EnEspera &operator=(const EnEspera &) = delete;
};

// The wait window with its "Cancelar", shown only where there are windows, and closed on every
// way out.
class VentanaEspera {
public:
    VentanaEspera() {
        if (!hayVentanas()) return;
        frmMess &ventana = frmMess::Instancia();
        ventana.Mensaje(TextoEspera);
        ventana.PermitirCancelar();
        ventana.Mostrar();
        m_abierta = true;
    }
    ~VentanaEspera() {
        if (m_abierta) frmMess::Instancia().Cerrar();
    }
    VentanaEspera(const VentanaEspera &) = delete;
    VentanaEspera &operator=(const VentanaEspera &) = delete;
    bool cancelada() const { return m_abierta && frmMess::Instancia().Cancelado(); }

private:
    static bool hayVentanas() {
        return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
    }
    bool m_abierta = false;
};

// Ids per statement: a run of hundreds of invoices is asked about in a few statements per pass.
constexpr std::size_t IdsPorConsulta = 200;

// Whether any of the run's invoices still carries the mark.
bool AlgunaMarcada(platform::db::Connection &conexion, const std::vector<std::int32_t> &generados) {
    for (std::size_t desde = 1; desde < generados.size(); desde += IdsPorConsulta) {
        QStringList ids;
        for (std::size_t i = desde; i < std::min(generados.size(), desde + IdsPorConsulta); ++i)
            ids << SqlCorrida::Numero(generados[i]);
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT NroInterno FROM Facturas WHERE Tipo = ") +
                    SqlCorrida::Numero(TipoFactura) + QStringLiteral(" AND LETRA <> 'X' AND CAE = ") +
                    SqlCorrida::Texto(MarcasElectronicas::Marca) + QStringLiteral(" AND NroInterno IN (") +
                    ids.join(QLatin1Char(',')) + QLatin1Char(')'),
                conexion);
        if (!rs.EOF_()) return true;
    }
    return false;
}

}  // namespace

std::int64_t Segundos(const QString &tiempo) {
    const QStringList partes = tiempo.split(QLatin1Char(':'));
    std::int64_t total = 0;
    for (const QString &parte : partes) total = total * 60 + parte.trimmed().toLongLong();
    return total;
}

bool EnCurso() {
    return g_enCurso;
}

bool HayFacturas(const std::array<std::int32_t, 2> &tiposDestino) {
    return tiposDestino[0] == TipoFactura || tiposDestino[1] == TipoFactura;
}

bool Esperar(platform::db::Connection &conexion, const std::vector<std::int32_t> &generados,
             const QString &tiempoEspera, const Reloj &reloj) {
    const EnEspera enEspera;
    VentanaEspera ventana;
    const std::int64_t limite = Segundos(tiempoEspera) * 1000;
    std::int64_t inicio = reloj.milisegundos();
    try {
        for (;;) {
            platform::serveEvents();
            if (ventana.cancelada()) return false;
            if (!AlgunaMarcada(conexion, generados)) return true;
            // Asked once per pass, whatever the number of invoices still waiting.
            if (reloj.milisegundos() - inicio > limite) {
                const int respuesta = platform::Dialogs().messageBox(
                    PreguntaReintento, platform::MsgStyle::RetryCancel | platform::MsgStyle::Question,
                    QString());
                if (respuesta != platform::MsgAnswer::Retry) return false;
                inicio = reloj.milisegundos();
            }
            reloj.pausa(PausaEntrePasadas);
            if (ventana.cancelada()) return false;
        }
    } catch (const platform::VbError &error) {
        // The printing goes on; it holds back the invoices still waiting.
        platform::ErrorState::set(error);
        platform::Dialogs().messageBox(error.description(), platform::MsgStyle::Exclamation, QString());
    }
    return true;
}

}  // namespace EsperaCAE

void Corrida::EsperarCAE() {
    if (!EsperaCAE::HayFacturas(m_valores.cboTipoDestino)) return;
    auto &conexion = mMainTramvale::Sesion().ConexionPrincipal;
    if (!conexion) data::FaltaObjeto();
    EsperaCAE::Esperar(*conexion, m_estado.NroInternosGenerados, m_valores.Retenidos.TiempoEsperaCAE,
                       EsperaCAE::RelojDelPrograma());
}
