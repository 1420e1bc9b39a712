/*
 * Moves data between the work rows, the header calculation and the voucher object. FilaDe gathers
 * the row's values for the header, Servicios supplies the lookups it may need, Aplicar writes the
 * finished header and Agregar adds the lines. Aplicar has to come before Agregar, because it
 * begins by clearing the voucher.
 */
#include "generation/LlenadoComprobante.h"

#include "generation/FilasTramelo.h"
#include "generation/LecturasCorrida.h"
#include "vouchers/clsComprobantes.h"

#include <utility>

namespace LlenadoComprobante {

namespace {

// The letter the voucher takes for the customer with the automatic letter on.
QString LetraDelCliente(std::int32_t idCliente) {
    // A scratch voucher, so asking for the letter leaves the run's own voucher untouched.
    clsComprobantes prueba;
    prueba.IdCliente = idCliente;
    prueba.LetraAutomatica = true;
    prueba.setLetra(prueba.Letra());
    return prueba.Letra();
}

}  // namespace

// Tipo, Letra, Boca and Numero are copied only if the rows carry those columns, and otherwise keep
// the defaults of FilaTramelo. The first six fields are read without that check.
CabeceraDestino::FilaTramelo FilaDe(const FilasGrupo &rs) {
    CabeceraDestino::FilaTramelo f;
    f.IdCliente = rs.value(FilasGrupo::IdCliente);
    f.IVA_Tipo = rs.value(FilasGrupo::IVA_Tipo);
    f.IdVendedor = rs.value(FilasGrupo::IdVendedor);
    f.IdLista = rs.value(FilasGrupo::IdLista);
    f.DescuentoPorc = rs.value(FilasGrupo::DescuentoPorc);
    f.NroInterno = rs.value(FilasGrupo::NroInterno);
    // The origin's own number, which the duplicate mode's observation names.
    for (const auto &[destino, campo] :
         {std::pair{&f.Tipo, FilasGrupo::Tipo}, std::pair{&f.Letra, FilasGrupo::Letra},
          std::pair{&f.Boca, FilasGrupo::Boca}, std::pair{&f.Numero, FilasGrupo::Numero}})
        if (rs.hasField(campo)) *destino = rs.value(campo);
    return f;
}

void Aplicar(clsComprobantes &c, const CabeceraDestino::Cabecera &h) {
    c.Clear();
    // Customer and automatic letter are set before setLetra, the same order LetraDelCliente
    // follows.
    c.IdCliente = h.IdCliente;
    c.LetraAutomatica = h.LetraAutomatica;
    c.setLetra(h.LetraEscrita);
    c.CalculaIVA = h.CalculaIVA;
    c.Fecha = h.Fecha;
    c.Vencimiento = h.Vencimiento;
    c.FechaIva = h.FechaIva;
    c.TipoIVA = h.TipoIVA;
    c.Boca = h.Boca;
    c.IdVendedor = h.IdVendedor;
    c.IdListaDePrecios = h.IdListaDePrecios;
    // None is not 0: the surcharge the voucher already has at this point stays.
    if (h.RecargoGeneral) c.RecargoGeneral = *h.RecargoGeneral;
    c.Observaciones = h.Observaciones;
    c.DescuentoGeneral = h.DescuentoGeneral;
    c.Electronica = h.Electronica;
    c.CondicionVenta = h.CondicionVenta;
    c.Tipo = h.Tipo;
    c.setAfectaStock(h.AfectaStock);
}

void Agregar(LecturasCorrida &lecturas, clsComprobantes &c, const LineasDestino::Linea &l) {
    // NuevaLinea fills in the product's defaults, so the row's values must be written after it.
    // Detalle and IVAVentas replace theirs only when present; a Null Detalle read by Comun arrives
    // as an empty text, which is present and does replace the description.
    clsComprobantesItems *item = &lecturas.NuevaLinea(c, l.IdProducto);
    item->Cantidad = l.Cantidad;
    if (l.Detalle) item->Detalle = *l.Detalle;
    item->Descuento = l.Descuento;
    item->DescuentoTexto = l.DescuentoTexto;
    item->Comision = l.Comision;
    if (l.IVAVentas) item->IVAVentas = *l.IVAVentas;
    item->PRECIO = l.PRECIO;
}

CabeceraDestino::Servicios Servicios(LecturasCorrida &lecturas,
                                     std::function<QString(std::int32_t)> textoNumeroOrigen) {
    CabeceraDestino::Servicios servicios;
    servicios.letraDelCliente = LetraDelCliente;
    // Deferred until the header asks, since getting the main list may create it; the option below
    // is read at once.
    servicios.listaPrincipal = [&lecturas] { return lecturas.ListaPrincipal(); };
    servicios.textoNumeroOrigen = std::move(textoNumeroOrigen);
    servicios.afectaGravamen = lecturas.IniLocal(QStringLiteral("PF_AFECTA_GRAVAMEN"), QString());
    return servicios;
}

}  // namespace LlenadoComprobante
