#pragma once

#include "dispatches/BaseTemporalGrilla.h"
#include "dispatches/GrillaDespachos.h"
#include "platform/runtime/Currency.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace platform::db {
class Connection;
}

// The stock of products by customs dispatch: what entered each dispatch (DespachosDetalle) less
// what left or came back with vouchers (DespachosSalidas, taken with their sign); nothing stores
// it. The voucher writer makes one object per save: it allocates the save's lines over the
// dispatches oldest first into the grid, writes the voucher lines from the grid rows, and records
// the exits of each output voucher inside that voucher's transaction.
//
// The grid lives in the per-user temporary database (RutaBaseTemporal), reached through the
// session's connection (BaseTemporalGrilla), which the object takes on first use and holds for its
// life. Stock queries run on
// ConexionPrincipal, so inside the writer's transaction they see its own rows. Unless a member
// says otherwise, a failing query reaches the caller as platform::VbError.
class clsDespachos {
public:
    // The options "LeyendaOpcionalLotes" and "ControlaOrigenAduanadelosProductos" of the current
    // company and branch are read the first time a dispatch text needs them.
    clsDespachos();
    ~clsDespachos();
    clsDespachos(const clsDespachos &) = delete;
    clsDespachos &operator=(const clsDespachos &) = delete;

    // A dispatch of the current company and branch that received a product, with what entered.
    struct CandidatoDespacho {
        std::int32_t IdDespacho = 0;
        QString Numero;
        std::int32_t Origen = -1;
        platform::Currency Entrada;
    };

    // Set by the allocation when the user answers Cancel at its no-stock question; no later
    // allocation of the object clears it, and none asks again.
    bool m_blnCancelarSinStock = false;

    // The stock of the product in one dispatch of the current company and branch (by id, or by
    // number when the id is 0), or in all of them when neither is given; 0 for a number that
    // names no dispatch there.
    platform::Currency StockDespacho(std::int32_t IdProducto, std::int32_t IdCombinacion,
                                     const QString &Despacho = {}, std::int32_t IdDespachoEncabezado = 0);
    // What left the dispatch of the product (positive exits only, every combination). Failures
    // are shown and give what was read.
    platform::Currency ObtenerProductoSalidas(std::int32_t IdDespacho, std::int32_t IdProducto);
    // The stock over every dispatch of a company and branch (-1: the current one).
    platform::Currency StockProducto(std::int32_t IdProducto, std::int32_t IdCombinacion,
                                     std::int32_t Empresa = -1, std::int32_t Sucursal = -1);

    // Divides a voucher line's quantity over the dispatches of the current company and branch
    // that still hold stock of the product and combination, oldest dispatch date first (then
    // lowest id), one grid row per dispatch drawn on, each rounded down to the quantity decimals
    // so the rows add up to the line's quantity. What earlier lines of the save took (the grid)
    // does not count twice. True when the quantity was covered or was not positive. When the
    // dispatches run short the user is asked (Retry goes on, Cancel sets m_blnCancelarSinStock),
    // the rows written stay, and the result is False. False with the error state set when the
    // temporary database cannot be opened or the stock cannot be read: the line got no rows.
    // lngNumeroFactura, m_blnIvaIncluido and m_strLetra are not used.
    bool CargarProductoAGrillaPEPS(std::int32_t lngNumeroFactura, std::int32_t IdProducto,
                                   std::int32_t IdCombinacion, platform::Currency curCant,
                                   const QString &Descripcion, platform::Currency PRECIO,
                                   platform::Currency BON, bool m_blnIvaIncluido = false,
                                   const QString &m_strLetra = {}, const QString &Unidad = {},
                                   const QString &Unidad_1 = {}, platform::Currency Comision = {},
                                   const QString &IVAVentas = {}, const QString &GNEVENTAS = {},
                                   platform::Currency Importe = {}, const QString &strInstancia = {},
                                   const QString &IVACompras = {}, const QString &GNECompras = {});
    // The allocations between these two share one commit of the grid, which is given before the
    // no-stock question so no dialog waits with the temporary database held. Opening passes over
    // a database that cannot be opened (the allocation then reports it); closing is false when the
    // rows could not be committed.
    void ComenzarCargaGrilla();
    bool TerminarCargaGrilla();
    // Reads the dispatches and exits of all the products (and combinations) at once, for the
    // calls above that follow on this object until it records exits. Given what the save's lines
    // take of each, only the exits of the oldest dispatches whose entries cover that are read; an
    // allocation that goes past them reads the rest of its product's first.
    void LeerExistencias(
        const std::vector<std::pair<std::int32_t, std::int32_t>> &productos,
        const std::map<std::pair<std::int32_t, std::int32_t>, platform::Currency> &cantidades = {});

    // Records in DespachosSalidas the grid rows that the output voucher wrote as lines (those
    // LeerRenglonesGrilla marked with its NroInterno): the quantity as it left, negated for a
    // voucher that brings goods back. IdDespachoEncabezado other than -1 records every row under
    // that dispatch; IdDespachoAFiltrar and IdProducto other than -1 restrict the rows. Runs on
    // ConexionPrincipal inside the caller's transaction. False when a row could not be inserted
    // or completed: the failure is logged and shown, and the caller must not commit.
    bool CrearDespachoSalida(const QDateTime &Fecha, std::int32_t NroInternoFactura, bool EsUnaEntrada,
                             std::int32_t IdDespachoEncabezado = -1, std::int32_t IdDespachoAFiltrar = -1,
                             std::int32_t IdProducto = -1, const QString &strInstancia = {});
    // Shows every dispatch of the grid whose stock has gone below zero; True when there is none.
    bool VerificarStockDespachos(std::int32_t NroInternoFactura, const QString &strInstancia = {});
    // Records the grid's rows as products entered with a dispatch (that dispatch when above 0,
    // else each row's own).
    void CrearDespachoDetalles(std::int32_t IdDespachoEncabezado = 0, bool AgregarCantidadesEnCero = false,
                               const QString &strInstancia = {});

    // True when the product's ManejaDespachos is exactly "S".
    bool ProductoManejaDespachos(std::int32_t IdProducto);
    // Reads the flag of all the products at once, for the calls above that follow on this object;
    // with it their codes and, for those that take dispatches, their sales VAT rates.
    void LeerManejaDespachos(const std::vector<std::int32_t> &IdProductos);
    bool DespachoTieneSalidas(std::int32_t IdDespacho);
    bool ProductoPerteneceAlDespacho(std::int32_t IdProducto, std::int32_t IdDespacho);
    // What entered the dispatch, nothing subtracted.
    platform::Currency StockOriginalDespacho(std::int32_t IdProducto, std::int32_t IdCombinacion,
                                             std::int32_t IdDespacho);

    // Empties the grid so its rows are numbered from 1 again (the first time on a connection the
    // table is made anew); every failure (even opening the temporary database) is passed over.
    void VaciarCrearGrillaDespachosTemporal(const QString &strInstancia = {});
    // Adds a row with the dispatch's data alone. A failure to open the temporary database reaches
    // the caller; after that the result says whether the row was added.
    bool AgregarRegistroAGrillaDespachos(const QString &Descripcion, platform::Currency Cantidad,
                                         std::int32_t IdDespacho, const QString &NumeroDespacho,
                                         const QString &CodigoProducto, platform::Currency PRECIO,
                                         platform::Currency BON, platform::Currency Alic_IVA,
                                         std::int32_t IdProducto, std::int32_t Origen,
                                         const QString &strInstancia = {});
    // Deletes the rows of the product (every combination) and dispatch, only those of one output
    // voucher when OrdenenGrilla is above 0; False on a failure.
    bool EliminarProductoDeGrilla(std::int32_t IdProducto, std::int32_t IdCombinacion,
                                  std::int32_t IdDespacho, std::int32_t OrdenenGrilla = 0,
                                  const QString &strInstancia = {});
    // The grid row numbered Contador, marked as written by the output voucher NroInterno; nothing
    // when the grid has no such row.
    std::optional<RenglonGrillaDespachos> LeerRenglonGrilla(std::int32_t Contador, std::int32_t NroInterno,
                                                            const QString &strInstancia = {});
    // The grid rows numbered as given, in that order, up to the first the grid does not hold
    // (fewer rows than numbers then), marked as written by the output voucher NroInterno in one
    // statement.
    std::vector<RenglonGrillaDespachos> LeerRenglonesGrilla(const std::vector<std::int32_t> &Contadores,
                                                            std::int32_t NroInterno,
                                                            const QString &strInstancia = {});
    // The number of the last grid row, 0 for an empty grid: the rows an allocation adds are the
    // ones numbered after it.
    std::int32_t UltimoRenglonGrilla(const QString &strInstancia = {});
    // Every grid row in allocation order, without marking any.
    std::vector<RenglonGrillaDespachos> RenglonesGrilla(const QString &strInstancia = {});

    QString ObtenerNumeroDespacho(std::int32_t IdDespachoEncabezado);
    // The dispatch text the number repair writes: the origin name of the product's detail row and
    // the number, or the lots legend and the number; empty without an origin name.
    QString ObtenerOrigenNroDespacho(std::int32_t lngIdDespachoEncabezado, std::int32_t lngIdProducto,
                                     std::int32_t lngidcombinacion);
    bool TieneDespachos(std::int32_t IdProducto);
    // The number of the newest dispatch (highest id) of the current company and branch under which
    // the product entered, read through ConexionSecundaria; empty when none.
    QString ObtenerUltimoDespachoCargadodelProducto(std::int32_t lngIdProducto,
                                                    std::int32_t lngidcombinacion);

    // Maintenance of the exits against the voucher lines, for vouchers edited, annulled or deleted
    // by the family's other programs. Every change is a unit of its own on ConexionPrincipal (an
    // added exit, a group rewritten); a failing statement reaches the caller as platform::VbError
    // unless the member says otherwise.
    //
    // Adds the exits the voucher's dispatch lines lack, deletes those no line explains and gives
    // a line without a dispatch the dispatch of an exit of its quantity. True when no exit had to
    // be added.
    bool ControlSalidaDespacho(std::int32_t IdFactura);
    // Rewrites the exits of every (dispatch, product, voucher) whose total differs from the lines'
    // and lists them in DespachosMal of the temporary database. A group that cannot be rewritten
    // is left as it was.
    void CorregirSalidasVsFacturas();
    // Rewrites the dispatch text between brackets in the lines of one voucher, or of every exit of
    // the current company and branch (NroInterno below 1); the lines changed are listed in
    // "Log-Tervosk-NumerosDespachos.txt" of the program folder. Always false.
    bool CorregirNumeroDespachoEnFacturasArticulos(std::int32_t NroInterno = 0);
    // Sets to 0 every exit whose voucher no longer has a line of its product. Always true.
    bool ControlSalidaDespachoAnulados();

    // Divides a line's quantity over the dispatches of the current company and branch that
    // received most of the product and combination first, without looking at the grid; asks
    // nothing. blnSeAgregoRegistro turns true when a row is written. True when the quantity was
    // covered or was not positive. A temporary database that cannot be opened reaches the caller.
    bool CargarProductoAGrillaMayorAMenorCantidad(std::int32_t lngNumeroFactura, std::int32_t IdProducto,
                                                  std::int32_t IdCombinacion, platform::Currency curCant,
                                                  const QString &Descripcion, platform::Currency PRECIO,
                                                  platform::Currency BON, const QDateTime &Fecha,
                                                  bool &blnSeAgregoRegistro,
                                                  const QString &strInstancia = {});

    // The text that names the dispatch between brackets in the description of a line of the
    // product: the product's origin in the dispatch, else the dispatch's origin (with the origin
    // switch on), else the lots legend, with the dispatch number.
    QString TextoDespacho(std::int32_t IdDespacho, std::int32_t IdProducto);

    // The unit price with the VAT of the rate added, rounded to the price decimals, for letters
    // whose prices carry VAT (any letter but A, M and E) when it is not included already.
    static platform::Currency PrecioConIVA(double precio, double alicuota, bool ivaIncluido,
                                           const QString &letra);

private:
    platform::db::Connection &ConexionTemporal();
    bool AbrirTemporalConReintentos();
    // Adds the row to the grid and to what the object knows of it.
    void AgregarAGrilla(GrillaDespachos &grilla, RenglonGrillaDespachos renglon, bool conDatosDeLinea);
    // The rows of a grid table this object emptied itself and has written alone since, as the table
    // holds them; nothing when it must be read (not emptied here, or a write may have been lost).
    std::vector<RenglonGrillaDespachos> *FilasConocidas(const QString &tabla);
    void OlvidarFilas() { m_filasGrilla.clear(); }
    bool m_cargaAbierta = false;  // a commit of the grid's allocations is pending
    GrillaDespachos Grilla(const QString &strInstancia);
    std::optional<QString> NombreOrigen(long codigo);

    std::shared_ptr<BaseTemporalGrilla> m_temporal;
    // Read once per object (one save), since nothing on the voucher path enters goods in a
    // dispatch: per product and combination its dispatches, oldest first, and its code and sales
    // VAT rate; per dispatch and product the label.
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<CandidatoDespacho>> m_candidatos;
    std::map<std::pair<std::int32_t, std::int32_t>, std::pair<QString, QVariant>> m_datosProducto;
    std::map<std::pair<std::int32_t, std::int32_t>, QString> m_etiquetas;
    // Per dispatch its number and origin (Null without a header row); per origin code its name.
    std::map<std::int32_t, std::pair<QString, QVariant>> m_encabezados;
    std::map<long, std::optional<QString>> m_nombresOrigen;
    std::map<std::int32_t, bool> m_manejaDespachos;     // read ahead by LeerManejaDespachos
    std::map<std::int32_t, QString> m_codigosProducto;  // with them, the products' codes
    // and, of those that take dispatches, the Alicuota of each combination's sales VAT found in
    // Impuestos, as read (LeerExistencias makes it the grid's rate).
    std::set<std::int32_t> m_alicuotasConProductos;
    std::map<std::pair<std::int32_t, std::int32_t>, QVariant> m_alicuotasLeidas;
    // Read ahead by LeerExistencias: per product and combination, its exits by dispatch.
    std::map<std::pair<std::int32_t, std::int32_t>, std::map<std::int32_t, platform::Currency>>
        m_salidasLeidas;
    // Of those read in part, the dispatches whose exits are known.
    std::map<std::pair<std::int32_t, std::int32_t>, std::set<std::int32_t>> m_despachosConSalidas;
    std::map<QString, std::vector<RenglonGrillaDespachos>> m_filasGrilla;  // by table name
    // Per dispatch and product, the OrigenProducto its detail rows agree on, read with the
    // dispatches (rows that disagree are left to be read on their own).
    std::map<std::pair<std::int32_t, std::int32_t>, QVariant> m_origenesProducto;
    struct OpcionesDespachos {
        QString LeyendaLotes;
        bool ControlaOrigen = false;
    };
    const OpcionesDespachos &Opciones();
    std::optional<OpcionesDespachos> m_opciones;
};
