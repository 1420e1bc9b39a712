/*
 * Builds the header of a destination voucher as plain values, from the main window's values, the
 * first work row of a group and a few services passed in. Both builders start with the fields they
 * fill alike, then settle the letter, which needs the customer, and from the letter decide whether
 * VAT is computed. They differ in their dates, in the seller they fall back on and in the
 * observation text. The one thing kept between calls is the window's date once read, held per
 * thread.
 */
#include "generation/CabeceraDestino.h"

#include "common/basVornCommonCodigos.h"
#include "data/basFuncionesCompartidasValores.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"

#include <optional>

namespace CabeceraDestino {

namespace {

using basFuncionesCompartidas::NullDefault;

// A Null seller becomes 1. A -1, which the loading of Tramelo writes for a Null, is a value like
// any other here and stays -1.
std::int32_t VendedorDeLaFila(const FilaTramelo &fila) {
    return fila.IdVendedor.isNull() ? 1 : platform::CLng(fila.IdVendedor);
}

// Without the service, or when it answers empty, the letter is X, so an automatic letter is never
// blank.
QString LetraDelCliente(const Servicios &s, std::int32_t idCliente) {
    const QString delCliente = s.letraDelCliente ? s.letraDelCliente(idCliente) : QString();
    return delCliente.isEmpty() ? QStringLiteral("X") : delCliente;
}

// What both paths fill alike: customer, VAT category, list, discount, electronic mark, stock effect.
void Comunes(Cabecera &c, const ValoresVentanaPrincipal &v, const FilaTramelo &fila, const Servicios &s) {
    c.IdCliente = platform::CLng(fila.IdCliente);
    c.TipoIVA = platform::CLng(NullDefault(fila.IVA_Tipo, 0));
    // Asked for before the row's own list is looked at, so the service runs at every header;
    // without it, a row with no list gets 0.
    const std::int32_t principal = s.listaPrincipal ? s.listaPrincipal() : 0;
    c.IdListaDePrecios = fila.IdLista.isNull() ? principal : platform::CLng(fila.IdLista);
    c.DescuentoGeneral = v.chkDescuento ? platform::CStr(platform::CCur(v.ibxDtoGral))
                                        : NullDefault(fila.DescuentoPorc, QStringLiteral("0"));
    c.Electronica = v.chkElectronica;
    c.AfectaStock = v.chkAfectaStock;
}

// The window's date, one text for the whole run: read once, not at every voucher. A text without
// its year takes today's, so what was read holds for the day it was read on.
QDateTime FechaVentana(const QString &texto) {
    struct Leida {
        QString texto;
        QDate dia;
        QDateTime fecha;
    };
    thread_local std::optional<Leida> leida;
    const QDate hoy = platform::Clock::today();
    // If CDate throws, nothing is assigned and the earlier reading stays, still tied to its own
    // text and day.
    if (!leida || leida->texto != texto || leida->dia != hoy)
        leida = Leida{texto, hoy, platform::CDate(texto)};
    return leida->fecha;
}

QString CalculaIva(const Servicios &s, const QString &letra) {
    // Both conditions are needed for "N": the setting "N" with letter A, or any other setting with
    // letter X, gives "S".
    return s.afectaGravamen == QLatin1String("N") && letra == QLatin1String("X") ? QStringLiteral("N")
                                                                                 : QStringLiteral("S");
}

}  // namespace

Cabecera UnaFila(const ValoresVentanaPrincipal &v, const FilaTramelo &fila, const Servicios &s) {
    Cabecera c;
    Comunes(c, v, fila, s);
    c.LetraAutomatica = v.chkLetraAutomatica;
    c.LetraEscrita = v.ibxDestinoLetra[0];
    // Needs IdCliente, so Comunes has to run first; CalculaIVA in turn needs this letter.
    c.Letra = c.LetraAutomatica ? LetraDelCliente(s, c.IdCliente) : c.LetraEscrita;
    c.CalculaIVA = CalculaIva(s, c.Letra);
    c.Fecha = c.Vencimiento = c.FechaIva = FechaVentana(v.ibxFecha);
    c.Boca = static_cast<std::int16_t>(platform::Val(v.ibxDestinoBoca[0]));
    // A tag that is not a number gives -1 here, where the two-row path falls back to 1.
    if (v.ibxVendedorVisible)
        c.IdVendedor = platform::IsNumeric(v.ibxVendedorTag) ? platform::CLng(v.ibxVendedorTag) : -1;
    else
        c.IdVendedor = VendedorDeLaFila(fila);
    // For any other text the surcharge stays without a value, which the optional keeps apart from
    // a surcharge of zero.
    if (platform::CStr(v.ibxLetraTic).toUpper() == QLatin1String("R/"))
        c.RecargoGeneral = v.ibxPorcentajeRecargo;
    if (v.optDuplica)
        c.Observaciones =
            s.textoNumeroOrigen ? s.textoNumeroOrigen(platform::CLng(fila.NroInterno)) : QString();
    else
        c.Observaciones = QStringLiteral("PC   ") + v.ibxObs;
    c.CondicionVenta = v.cboMediodePago[0];
    c.Tipo = v.cboTipoDestino[0];
    return c;
}

Cabecera DosFilas(const ValoresVentanaPrincipal &v, int i, const FilaTramelo &fila, const Servicios &s) {
    Cabecera c;
    Comunes(c, v, fila, s);
    c.LetraEscrita = v.ibxDestinoLetra[i].toUpper();
    c.LetraAutomatica = v.ibxDestinoLetra[i] != QLatin1String("X") && v.chkLetraAutomatica;
    c.Letra = c.LetraAutomatica ? LetraDelCliente(s, c.IdCliente) : c.LetraEscrita;
    // A duplicate takes "N" whatever its letter; only the other modes look at the setting.
    c.CalculaIVA = v.optDuplica ? QStringLiteral("N") : CalculaIva(s, c.Letra);
    c.Fecha = platform::Clock::now();
    c.Vencimiento = c.FechaIva = FechaVentana(v.ibxFecha);
    c.Boca = static_cast<std::int16_t>(platform::Val(v.ibxDestinoBoca[i]));
    if (v.ibxVendedorVisible)
        c.IdVendedor = platform::Val(v.ibxVendedorTag) > 0 ? platform::CLng(v.ibxVendedorTag) : 1;
    else
        c.IdVendedor = VendedorDeLaFila(fila);
    // Type, letter and padded number of the origin: branch 3 and number 1234 end the text as
    // "0003-00001234". A duplicate with optUno matches neither branch and keeps an empty
    // observation.
    if (v.optDuplica && !v.optUno)
        c.Observaciones = QStringLiteral("Comp. Origen: ") +
                          basVornCommon::TipoComprobanteTexto(
                              static_cast<short>(platform::CLng(NullDefault(fila.Tipo, 0))), false) +
                          QStringLiteral(" ") + NullDefault(fila.Letra, QString()) + QStringLiteral(" ") +
                          platform::Format(fila.Boca, QStringLiteral("0000")) + QStringLiteral("-") +
                          platform::Format(fila.Numero, QStringLiteral("00000000"));
    else if (!v.optDuplica)
        c.Observaciones = QStringLiteral("PC-") + v.ibxLetraTic + QStringLiteral("   ") + v.ibxObs;
    c.CondicionVenta = v.cboMediodePago[i];
    c.Tipo = v.cboTipoDestino[i];
    return c;
}

}  // namespace CabeceraDestino
