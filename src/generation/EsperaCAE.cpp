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
#include <QLabel>
#include <optional>

namespace EsperaCAE {

namespace {

constexpr std::int32_t TipoFactura = 1;
const QString ProgresoCierre = QStringLiteral(" · se cerrará al imprimir");

bool g_enCurso = false;
bool g_cierrePedido = false;

// Marks the wait as on for as long as it lasts.
struct EnEspera {
    EnEspera() { g_enCurso = true; }
    ~EnEspera() { g_enCurso = g_cierrePedido = false; }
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
        ventana.Label2->clear();
        ventana.PermitirCancelar();
        ventana.Mostrar();
        m_abierta = true;
    }
    ~VentanaEspera() {
        if (!m_abierta) return;
        frmMess::Instancia().Label2->clear();
        frmMess::Instancia().Cerrar();
    }
    VentanaEspera(const VentanaEspera &) = delete;
    VentanaEspera &operator=(const VentanaEspera &) = delete;
    bool cancelada() const { return m_abierta && frmMess::Instancia().Cancelado(); }
    void progreso(const QString &texto) {
        if (!m_abierta) return;
        frmMess::Instancia().Label2->setText(texto);
        frmMess::Instancia().Label2->repaint();
    }

private:
    static bool hayVentanas() {
        return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
    }
    bool m_abierta = false;
};

// Ids per statement: a run of hundreds of invoices is asked about in a few statements per pass.
constexpr std::size_t IdsPorConsulta = 200;

// The run's invoices that are waited for, and how many of them still carry the mark.
struct Cuenta {
    int facturas = 0;
    int marcadas = 0;
};

Cuenta Contar(platform::db::Connection &conexion, const std::vector<std::int32_t> &generados) {
    Cuenta cuenta;
    for (std::size_t desde = 1; desde < generados.size(); desde += IdsPorConsulta) {
        QStringList ids;
        for (std::size_t i = desde; i < std::min(generados.size(), desde + IdsPorConsulta); ++i)
            ids << SqlCorrida::Numero(generados[i]);
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT CAE FROM Facturas WHERE Tipo = ") + SqlCorrida::Numero(TipoFactura) +
                    QStringLiteral(" AND LETRA <> 'X' AND NroInterno IN (") + ids.join(QLatin1Char(',')) +
                    QLatin1Char(')'),
                conexion);
        for (; !rs.EOF_(); rs.moveNext()) {
            ++cuenta.facturas;
            // As the databases compare texts: without regard to case or trailing blanks.
            const QString cae = rs.value(QStringLiteral("CAE")).toString().trimmed();
            if (cae.compare(MarcasElectronicas::Marca, Qt::CaseInsensitive) == 0) ++cuenta.marcadas;
        }
    }
    return cuenta;
}

// One look at the data: the wait window tells what it saw.
class Sondeo {
public:
    Sondeo(platform::db::Connection &conexion, const std::vector<std::int32_t> &generados, const Reloj &reloj,
           VentanaEspera &ventana)
        : m_conexion(conexion),
          m_generados(generados),
          m_reloj(reloj),
          m_ventana(ventana),
          m_comienzo(reloj.milisegundos()) {}
    // Whether every invoice has its code.
    bool completo() {
        const Cuenta cuenta = Contar(m_conexion, m_generados);
        m_ventana.progreso(Progreso((m_reloj.milisegundos() - m_comienzo) / 1000,
                                    cuenta.facturas - cuenta.marcadas, cuenta.facturas, g_cierrePedido));
        return cuenta.marcadas == 0;
    }

private:
    platform::db::Connection &m_conexion;
    const std::vector<std::int32_t> &m_generados;
    const Reloj &m_reloj;
    VentanaEspera &m_ventana;
    std::int64_t m_comienzo;
};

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

void PedirCierre() {
    if (!g_enCurso) return;
    g_cierrePedido = true;
    frmMess &ventana = frmMess::Instancia();
    // Said at once, not at the next look at the data.
    if (ventana.isVisible() && !ventana.Label2->text().isEmpty() &&
        !ventana.Label2->text().endsWith(ProgresoCierre))
        ventana.Label2->setText(ventana.Label2->text() + ProgresoCierre);
}

QString Progreso(std::int64_t segundos, int conCAE, int facturas, bool cierrePedido) {
    return QStringLiteral("%1 s · con CAE: %2 de %3").arg(segundos).arg(conCAE).arg(facturas) +
           (cierrePedido ? ProgresoCierre : QString());
}

bool HayFacturas(const std::array<std::int32_t, 2> &tiposDestino) {
    return tiposDestino[0] == TipoFactura || tiposDestino[1] == TipoFactura;
}

bool Esperar(platform::db::Connection &conexion, const std::vector<std::int32_t> &generados,
             const QString &tiempoEspera, const Reloj &reloj) {
    const EnEspera enEspera;
    VentanaEspera ventana;
    Sondeo sondeo(conexion, generados, reloj, ventana);
    const std::int64_t limite = Segundos(tiempoEspera) * 1000;
    std::int64_t inicio = reloj.milisegundos();
    // The codes that arrive while the question is up answer it: the clerk who left finds the
    // invoices printed.
    const platform::DataAnswer codigosLlegados{[&sondeo]() -> std::optional<int> {
                                                   if (!sondeo.completo()) return std::nullopt;
                                                   return platform::MsgAnswer::Retry;
                                               },
                                               PausaEntrePasadas};
    try {
        for (;;) {
            platform::serveEvents();
            if (ventana.cancelada()) return false;
            if (sondeo.completo()) return true;
            // Asked once per pass, whatever the number of invoices still waiting.
            if (reloj.milisegundos() - inicio > limite) {
                const int respuesta = platform::Dialogs().messageBoxAnsweredByData(
                    PreguntaReintento, platform::MsgStyle::RetryCancel | platform::MsgStyle::Question,
                    QString(), codigosLlegados);
                if (respuesta != platform::MsgAnswer::Retry) return false;
                inicio = reloj.milisegundos();
                // Straight to the next look: codes that closed the question print now.
                continue;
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
