#include "generation/CabeceraDestino.h"

#include "data/basFuncionesCompartidasValores.h"
#include "platform/runtime/Conversions.h"

namespace CabeceraDestino {

namespace {

using basFuncionesCompartidas::NullDefault;

std::int32_t Vendedor(const ValoresVentanaPrincipal &v, const FilaTramelo &fila) {
    if (v.ibxVendedorVisible)
        return platform::IsNumeric(v.ibxVendedorTag) ? platform::CLng(v.ibxVendedorTag) : -1;
    return fila.IdVendedor.isNull() ? 1 : platform::CLng(fila.IdVendedor);
}

}  // namespace

Cabecera UnaFila(const ValoresVentanaPrincipal &v, const FilaTramelo &fila, const Servicios &s) {
    Cabecera c;
    c.IdCliente = platform::CLng(fila.IdCliente);
    c.LetraAutomatica = v.chkLetraAutomatica;
    c.LetraEscrita = v.ibxDestinoLetra[0];
    c.Letra = c.LetraEscrita;
    if (c.LetraAutomatica) {
        const QString delCliente = s.letraDelCliente ? s.letraDelCliente(c.IdCliente) : QString();
        c.Letra = delCliente.isEmpty() ? QStringLiteral("X") : delCliente;
    }
    c.CalculaIVA = QStringLiteral("S");
    if (s.afectaGravamen == QLatin1String("N") && c.Letra == QLatin1String("X"))
        c.CalculaIVA = QStringLiteral("N");
    const QDateTime fecha = platform::CDate(v.ibxFecha);
    c.Fecha = c.Vencimiento = c.FechaIva = fecha;
    c.TipoIVA = platform::CLng(NullDefault(fila.IVA_Tipo, 0));
    c.Boca = static_cast<std::int16_t>(platform::Val(v.ibxDestinoBoca[0]));
    c.IdVendedor = Vendedor(v, fila);
    const std::int32_t principal = s.listaPrincipal ? s.listaPrincipal() : 0;
    c.IdListaDePrecios = fila.IdLista.isNull() ? principal : platform::CLng(fila.IdLista);
    if (platform::CStr(v.ibxLetraTic).toUpper() == QLatin1String("R/"))
        c.RecargoGeneral = v.ibxPorcentajeRecargo;
    if (v.optDuplica)
        c.Observaciones =
            s.textoNumeroOrigen ? s.textoNumeroOrigen(platform::CLng(fila.NroInterno)) : QString();
    else
        c.Observaciones = QStringLiteral("PC   ") + v.ibxObs;
    c.DescuentoGeneral = v.chkDescuento ? platform::CStr(platform::CCur(v.ibxDtoGral))
                                        : NullDefault(fila.DescuentoPorc, QStringLiteral("0"));
    c.Electronica = v.chkElectronica;
    c.CondicionVenta = v.cboMediodePago[0];
    c.Tipo = v.cboTipoDestino[0];
    c.AfectaStock = v.chkAfectaStock;
    return c;
}

}  // namespace CabeceraDestino
