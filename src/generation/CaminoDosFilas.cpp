// The two-row path: each group becomes the vouchers of destination row 0 and then of row 1, each
// row taking the share of every work row that its rule gives; the group's origins are marked in the
// group's unit before its vouchers.
#include "data/ConexionPrincipal.h"
#include "generation/CabeceraDestino.h"
#include "generation/ComprobanteDiferencia.h"
#include "generation/Corrida.h"
#include "generation/DivisionFilas.h"
#include "generation/FilasTramelo.h"
#include "generation/GrabacionFila.h"
#include "generation/LineasDestino.h"
#include "generation/LlenadoComprobante.h"
#include "generation/MarcasOrigen.h"
#include "generation/NumeracionDosFilas.h"
#include "generation/PrecioConIvaLista.h"
#include "generation/RecargoCadena.h"
#include "generation/RenumeracionX.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/HeldDialogs.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeErrors.h"
#include "session/EstadoSesion.h"
#include "vouchers/EnlaceComprobante.h"
#include "vouchers/PasosGrabacion.h"
#include "vouchers/clsComprobantes.h"

#include <algorithm>

// Runs one group from start to end: marks its origins, writes row 0's vouchers and then row 1's,
// evens out their numbers if asked, and last writes the difference voucher. An empty group returns
// before anything is marked.
void Corrida::CaminoDosFilas(std::int32_t numero) {
    FilasGrupo grupo = FilasDelGrupo(numero);
    if (grupo.EOF_()) return;

    // A copy of the marks kept for the run, so the origins and deliveries added below do not reach
    // the next group.
    MarcasOrigen::Marcas marcas = MarcasDelGrupo();
    MarcasOrigen::OrigenesEnOrden origenes(marcas.origenes);
    for (; !grupo.EOF_(); grupo.moveNext()) {
        origenes.Agregar(platform::CLng(grupo.value(FilasGrupo::NroInterno)));
        // Both rows and the difference voucher together deliver the whole line.
        marcas.entregas.emplace_back(platform::CLng(grupo.value(FilasGrupo::id2)),
                                     platform::CCur(grupo.value(FilasGrupo::CantidadTotal)));
    }
    // The origins are marked in the group's unit, with whatever vouchers it writes, also when
    // neither row has a line; first, so that a copy that took them meanwhile is found at once.
    if (!MarcasOrigen::MarcarOrigenes(data::ConexionPrincipalAbierta(), marcas))
        throw MarcasOrigen::OrigenesTomados();

    std::vector<std::int32_t> primera, segunda;
    // Row 0 goes first because its pass sets the number that the renumbering of row 1 may fall
    // back on.
    for (int fila = 0; fila < 2; ++fila) {
        // The loop above, and row 0's pass after it, leave the group past its last row, while
        // FilaDestino reads the header from the current one.
        grupo.moveFirst();
        std::vector<std::int32_t> escritos = FilaDestino(fila, grupo, marcas);
        // An empty answer can mean either no lines or a cancelled save; only this flag tells them
        // apart. Stopping here skips the renumbering and the difference voucher.
        if (m_cancelada) return;
        (fila == 0 ? primera : segunda) = std::move(escritos);
    }
    if (m_valores.chkIgualarNumero) {
        // The number row 0's voucher was stored with: another copy may have taken the one found
        // before its save.
        const std::int32_t numeroFila0 =
            primera.empty() ? m_numeroFila0
                            : RenumeracionX::NumeroGuardado(data::ConexionPrincipalAbierta(),
                                                            m_estado.blnDestinoPresupuesto[0]
                                                                ? EnlaceComprobante::TablaPresupuestos
                                                                : EnlaceComprobante::TablaFacturas,
                                                            primera.front());
        // Each row is looked up in its own table, since one may go to Presupuestos and the other
        // to Facturas. When row 1 wrote nothing, 0 is passed as its voucher.
        RenumeracionX::Renumerar(data::ConexionPrincipalAbierta(),
                                 m_estado.blnDestinoPresupuesto[1] ? EnlaceComprobante::TablaPresupuestos
                                                                   : EnlaceComprobante::TablaFacturas,
                                 segunda.empty() ? 0 : segunda.front(), numeroFila0);
    }
    // Every pass of FilaDestino overwrites this flag, so what counts here is the answer of row 1's
    // division.
    if (!m_estado.HayDiferencia) return;
    // The list grows over the whole run; its size before the save marks where this group's
    // difference vouchers begin, so the surcharge reaches those alone. With 5 already there and 1
    // added, the slice holds just the sixth.
    const std::size_t antes = m_estado.NroInternosGenerados.size();
    Diferencia(numero, marcas.origenes.back());
    if (m_cancelada) return;
    Recargo(std::vector<std::int32_t>(m_estado.NroInternosGenerados.begin() + std::ptrdiff_t(antes),
                                      m_estado.NroInternosGenerados.end()),
            m_estado.blnDestinoPresupuesto[0]);
}

// Writes the vouchers of one destination row and returns their internal numbers, empty when no
// line was left for it or the save was cancelled. Expects the group on its first row and leaves it
// past the last.
std::vector<std::int32_t> Corrida::FilaDestino(int fila, FilasGrupo &grupo,
                                               const MarcasOrigen::Marcas &marcas) {
    const CabeceraDestino::FilaTramelo primera = LlenadoComprobante::FilaDe(grupo);
    if (fila == 0 && m_valores.chkIgualarNumero)
        NumeracionDosFilas::Numerar(data::ConexionPrincipalAbierta(), *m_trabajo, m_valores, 0, m_ventana,
                                    platform::CLng(primera.IdCliente), m_numeroFila0);
    // The same object serves both rows, so the header is applied anew at each pass.
    clsComprobantes &comprobante = *m_comprobante;
    LlenadoComprobante::Aplicar(comprobante,
                                CabeceraDestino::DosFilas(m_valores, fila, primera, ServiciosCabecera()));
    // Has to come before the line settings below, which take blnPrecioConIva from the state.
    PrecioConIvaLista::DosFilas(m_estado.Lecturas, data::ConexionPrincipalAbierta(), primera.IdLista,
                                m_valores.chkAnalisis, m_estado.blnPrecioConIva);

    LineasDestino::DosFilasCaso caso;
    caso.letra = comprobante.Letra();
    caso.tipo = comprobante.Tipo;
    caso.precioConIva = m_estado.blnPrecioConIva;
    caso.facturaXConIva = m_estado.Lecturas.IniLocal(QStringLiteral("PF_FACT_X_IVAINCLUIDO"),
                                                     QStringLiteral("N")) == QLatin1String("S");
    DivisionFilas division(m_valores, fila);
    bool conLineas = false;
    for (; !grupo.EOF_(); grupo.moveNext()) {
        // Asked for every work row before any is skipped, because the division's answers about the
        // difference are read once the loop ends.
        const auto parte = division.Parte(platform::CLng(grupo.value(FilasGrupo::Id)),
                                          platform::CCur(grupo.value(FilasGrupo::CantidadTotal)));
        if (!parte) continue;
        caso.cantidad = *parte;
        const auto linea = LineasDestino::DosFilas(m_estado.Lecturas, data::ConexionPrincipalAbierta(), grupo,
                                                   m_valores, caso);
        if (!linea) continue;
        LlenadoComprobante::Agregar(m_estado.Lecturas, comprobante, *linea);
        conLineas = true;
    }
    // Stored before the return for a row without lines, so that such a row still reports its
    // difference.
    m_estado.IdsDiferencia = division.IdsDiferencia();
    m_estado.HayDiferencia = division.HayDiferencia();
    if (!conLineas) return std::vector<std::int32_t>();

    ArgumentosGrabacion a = Argumentos(fila);
    // Only row 1 gets these: it is the row whose vouchers are renumbered afterwards to match row
    // 0.
    if (fila == 1 && m_valores.chkIgualarNumero) {
        a.TablaIgualarNumero = QStringLiteral("IgualarNrosX");
        a.MostrarGeneradosTexto =
            QStringLiteral("Comprobantes ") + m_valores.ibxDestinoLetra[1] + QStringLiteral(" generados");
    }
    // The chain points back to the last origin. The group has at least one row by now, so back()
    // has an element to give.
    if (RecargoCadena::ConCadena(m_valores.cboTipoComp))
        a.strAnterior = RecargoCadena::Anterior(marcas.origenes.back());
    const std::size_t antes = m_estado.NroInternosGenerados.size();
    // On false, Grabar has already set m_cancelada, which the caller checks before using the empty
    // list.
    if (!Grabar(comprobante, a, fila, nullptr)) return std::vector<std::int32_t>();
    std::vector<std::int32_t> escritos(m_estado.NroInternosGenerados.begin() + std::ptrdiff_t(antes),
                                       m_estado.NroInternosGenerados.end());
    // The category's surcharge goes on top of the one the writer stored with the voucher.
    Recargo(escritos, m_estado.blnDestinoPresupuesto.at(fila));
    return escritos;
}

// Adds the surcharge to each voucher given, in Presupuestos or Facturas by the flag; it does
// nothing when the window's letter text carries none.
void Corrida::Recargo(const std::vector<std::int32_t> &vouchers, bool enPresupuestos) {
    if (!RecargoCadena::ConRecargo(m_valores.ibxLetraTic)) return;
    // Inside the group's unit: a surcharge that cannot be written fails the group.
    for (const std::int32_t voucher : vouchers)
        RecargoCadena::AplicarRecargo(data::ConexionPrincipalAbierta(), voucher, enPresupuestos,
                                      m_valores.ibxPorcentajeRecargo);
}

// Writes the voucher for what the two rows left over, from the line ids that row 1's division
// stored. Pending events are served first, and -1 stands for no link to an origin.
void Corrida::Diferencia(std::int32_t numero, std::int32_t ultimoOrigen) {
    platform::serveEvents();
    ComprobanteDiferencia::Grabar({m_valores, m_estado, *m_trabajo, *m_comprobante}, numero,
                                  m_estado.IdsDiferencia,
                                  RecargoCadena::ConCadena(m_valores.cboTipoComp) ? ultimoOrigen : -1);
    // The save returns nothing used here, so a cancellation is read from the voucher object; the
    // caller then leaves without adding the surcharge.
    if (GrabacionFila::CanceladaSinStock(*m_comprobante)) m_cancelada = true;
}
