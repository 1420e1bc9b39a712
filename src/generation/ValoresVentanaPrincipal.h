#pragma once

#include <QString>
#include <array>
#include <cstdint>

// The values the main window reads from its options at every load besides its controls: the
// export defaults the run writes on letter-E electronic invoices, and the longest wait for their
// authorisation codes as 00:MM:SS.
struct ValoresRetenidos {
    QString ExpoPais;
    QString ExpoDestino;
    QString ExpoConditions;
    std::int16_t ExpoIdPaisesCuit = 0;
    double ExpoMonedaCotizacionParaIva = 0;
    QString ExpoCodigoMoneda;
    std::int16_t ExpoPermisoEmbarqueDestino = 0;
    QString TiempoEsperaCAE;
};

// What the generation run reads of the main window: one copy of its controls and held values,
// taken when "C&rear Comprobantes" is pressed, so a change made on screen while the run works
// never reaches it. Members carry the names of the controls they copy; a list holds the item data
// of its selected item (-1 when none is selected) unless its line says otherwise, a check box
// whether it is checked (a greyed box is not), an input box its text.
struct ValoresVentanaPrincipal {
    // Origin.
    std::int32_t cboEmpresa = -1;
    std::int32_t cboSucursal = -1;
    std::int32_t cboTipoComp = -1;  // 13 Pedido, 11 Remito, 10 Presupuesto, 1 Factura
    bool optUno = false;            // one origin by its number
    bool OptVarios = false;         // the origins of FiltroSeleccionGlobal
    QString ibxNroComprobante;
    QString ibxNroComprobanteTag;  // the origin's NroInterno; empty when the number was not found
    QString ibxFiltroLetra;
    std::int32_t EstadosFiltro = 0;  // 0: any state
    QString lblClienteTag;           // the origin's IdCliente; "-1" when none was found
    QString ibxBoca;
    QString ibxVendedor;
    QString ibxVendedorTag;  // the seller's IdVendedor; empty while no seller is found
    bool ibxVendedorVisible = false;
    QString ibxLetraTic;  // CategoriaComprobante of the origins
    QString ibxPorcentajeRecargo;

    // Destination rows 0 and 1.
    std::array<std::int32_t, 2> cboTipoDestino{-1, -1};  // 1 Factura, 11 Remito
    std::array<std::int32_t, 2> cboDestinoEmp{-1, -1};
    std::array<std::int32_t, 2> cboDestinoSuc{-1, -1};
    std::array<int, 2> cboNroCaja{-1, -1};  // the list index, which is the register's number
    std::array<QString, 2> ibxDestinoLetra;
    std::array<QString, 2> cboDiferencia;  // the rule's text: ">", "=" or "<"
    std::array<QString, 2> ibxDestinoBoca;
    std::array<QString, 2> ibxItemsPorCom;
    std::array<std::int32_t, 2> cboMediodePago{-1, -1};  // CondicionVenta: 0 Contado, 2 Cuenta Corriente

    // Options.
    QString ibxFecha;                // dd/mm/yy
    QString ibxItemsPorComrpobante;  // hidden; the run turns 0 into -1 for its own use
    QString ibxAgruparLenCod;
    bool Chkusarcomo = false;
    bool chkElectronica = false;
    bool chkUnComprobante = false;
    bool chkLetraAutomatica = false;
    bool optGenerar = false;  // optTipoComprobante(0) "Generar Comprobantes"
    bool optDuplica = false;  // optTipoComprobante(1), the duplicate mode
    bool chkDuplicaComp_Porc = false;
    QString ibxDuplicaComp_Porc;
    bool chkUnoDeCada = false;
    bool chkAfectaStock = false;
    bool chkGenerarSalida = false;
    QString ibxObs;
    bool chkDescuento = false;
    QString ibxDtoGral;
    std::int32_t EstadosComprobante1 = 0;  // state of the generated vouchers; 0 none
    bool chkRevisarArt = false;
    bool chkAnalisis = false;
    bool chkIgualarNumero = false;
    QString cboDirecciones;  // the delivery address: the selected item's text

    // Values the window holds besides its controls.
    QString CodigoProductoUnSoloItem;
    ValoresRetenidos Retenidos;
    QString CategoriaOrigen;
    std::int32_t IdClienteAnalisis = -1;
    QString FechaDesdeAnalisis;
    QString FechaHastaAnalisis;
    // The grouped choice: customer ("0" all), dates, numbers, state, additional field and value.
    std::array<QString, 8> FiltroSeleccionGlobal;
};
