// Printing what the run wrote, once the user asked for it: each voucher in the order it was
// written, on the printer and with the copies configured for its letter on this machine, through
// the voucher printer window, which prints it while it loads and closes itself.
#include "common/basFuncionesCompartidas.h"
#include "data/ConexionPrincipal.h"
#include "generation/Corrida.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "printing/AvisoImpresion.h"
#include "printing/CorridaImpresion.h"
#include "printing/ImpresorasPorLetra.h"
#include "printing/frmImprimirfacturas.h"
#include "session/MsgBoxTraducido.h"
#include "session/mMainTramvaleIni.h"

#include <QStringList>
#include <optional>

namespace {

using platform::db::Recordset;

const QString kMarcaCAE = QStringLiteral("FACTELEC");
const QString kEsperaCAE = QStringLiteral("ESPERA");
constexpr std::int32_t kTipoFactura = 1;

QString nulo(const QVariant &valor, const QString &porDefecto = QString()) {
    return basFuncionesCompartidas::NullDefault(valor, porDefecto);
}

// A statement of the phase: a failure is recorded and the phase goes on with the next one.
template <typename F>
void pasar(F &&accion) {
    try {
        accion();
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
    }
}

// An invoice that still waits for its authorisation code: printed now it would be handed out as a
// valid voucher, and marked printed it would drop out of the printing of the not yet printed.
bool SinCAE(Recordset &comprobante, bool electronica) {
    if (platform::Val(nulo(comprobante.value(QStringLiteral("Tipo")), QStringLiteral("0"))) != kTipoFactura)
        return false;
    if (nulo(comprobante.value(QStringLiteral("Letra"))).toUpper() == QLatin1String("X")) return false;
    const QString cae = nulo(comprobante.value(QStringLiteral("CAE"))).trimmed();
    if (cae == kMarcaCAE || cae == kEsperaCAE) return true;
    return electronica && cae.isEmpty();
}

}  // namespace

void Corrida::ImprimirGenerados() {
    const bool categoriaM =
        m_valores.ibxLetraTic == QLatin1String("M") || m_valores.CategoriaOrigen == QLatin1String("M");
    const bool omitirX = categoriaM && mMainTramvale::LeerIniLocal(QStringLiteral("PC_NoImprimirXenM"),
                                                                   QStringLiteral("N")) == QLatin1String("S");
    const auto &generados = m_estado.NroInternosGenerados;
    // One voucher per print run: the status bar tells them together.
    AvisoImpresion::Suma impresos;
    QStringList sinCAE;
    // The printer that refused a voucher: nothing more is sent, and the clerk is told once which
    // vouchers were left unprinted.
    std::optional<RechazoImpresora> rechazo;
    for (std::size_t i = 1; i < generados.size(); ++i) {
        const std::int32_t nroInterno = generados[i];
        Recordset comprobante;
        try {
            comprobante.open(
                QStringLiteral("Select letra,boca,tipo,numero,cae From facturas where nrointerno = ") +
                    QString::number(nroInterno),
                data::ConexionPrincipalAbierta());
        } catch (const platform::VbError &e) {
            platform::ErrorState::set(e);
            continue;
        }
        // A voucher that cannot be read is not printed in the dark.
        if (comprobante.EOF_()) continue;
        const QVariant letraGuardada = comprobante.value(QStringLiteral("Letra"));
        const QString letra = nulo(letraGuardada).toUpper();
        if (omitirX && letra == QLatin1String("X")) continue;
        if (SinCAE(comprobante, m_valores.chkElectronica)) {
            sinCAE << CorridaImpresion::NombreTrabajo(comprobante);
            continue;
        }
        if (rechazo) {
            rechazo->sinImprimir << CorridaImpresion::NombreTrabajo(comprobante);
            continue;
        }
        const QString impresora =
            mMainTramvale::LeerIniLocal(ImpresorasPorLetra::ClaveImpresora(letra), QString());
        if (impresora.isEmpty()) {
            mMainTramvale::MsgBoxTraducido(QStringLiteral("No se definio Impresora para la letra ") + letra,
                                           platform::MsgStyle::Information, QString());
            break;
        }
        auto &ventana = frmImprimirfacturas::Instancia();
        ventana.SetTramelo(true);
        ventana.SetImpresora(
            mMainTramvale::LeerIniLocal(ImpresorasPorLetra::ClaveImpresora(letra), QString()));
        // Copies that are not a number leave the window's copies as they were.
        pasar([&] {
            const QString letraCopias = nulo(letraGuardada, QStringLiteral("1")).toUpper();
            const QString copias =
                mMainTramvale::LeerIniLocal(ImpresorasPorLetra::ClaveCantidad(letraCopias), QString());
            if (!copias.trimmed().isEmpty() && platform::IsNumeric(copias))
                ventana.SetCantidad(platform::CLng(copias));
        });
        ventana.SetLetra(nulo(letraGuardada));
        ventana.SetNroInterno(nroInterno);
        pasar([&] { ventana.SetBoca(platform::CLng(comprobante.value(QStringLiteral("Boca")))); });
        ventana.SetElectronica(m_valores.chkElectronica);
        pasar([&] { ventana.Mostrar(); });
        if (ventana.Rechazo()) rechazo = ventana.Rechazo();
    }
    impresos.Decir();
    if (!sinCAE.isEmpty())
        mMainTramvale::MsgBoxTraducido(
            QStringLiteral("No se imprimieron los comprobantes que todavía no tienen CAE: ") +
                sinCAE.join(QStringLiteral(", ")) + QStringLiteral(". Quedan sin marcar como impresos."),
            platform::MsgStyle::Information, QString());
    if (rechazo)
        mMainTramvale::MsgBoxTraducido(rechazo->Mensaje(), platform::MsgStyle::Exclamation, QString());
}
