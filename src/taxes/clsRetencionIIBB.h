#pragma once

#include "platform/runtime/Currency.h"
#include "products/clsProductos.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

class GrillaComprobante;

// The gross-income tax (IIBB) of a company that provinces named their agent: its parameters per
// province (ParametrosIIBB), the provinces and withholding codes that apply to each customer
// (ClientesProvIIBB), the rate rolls of the city and the province of Buenos Aires
// (TablaRetencionIIBB_PciaBsAs) and the withholding codes with their rates by product category.
//
// Codes: RetPerc "P" asks for a perception (a sale), "R" for a withholding (a payment).
// TipoRegimen names the roll a look-up reads: 1 the city of Buenos Aires ("CAPITAL"), 2 the
// province ("PCIA.BS.AS"), above 2 any other province by its code (district = its name); a
// province code becomes a TipoRegimen by swapping 1 and 2. RetPercCap is the roll's regime letter.
// A customer's CUIT is compared with the roll's without "-" and "/".
//
// Every member reads ConexionPrincipal and lets its failures reach the caller, unless it says
// otherwise.
class clsRetencionIIBB {
public:
    // A customer's CUIT as the rolls hold it (nothing when there is no such customer), read on
    // first use and kept for one computation of several provinces.
    class CuitLeido {
    public:
        explicit CuitLeido(std::int32_t IdCliente);
        // The customer's CUIT column as another read brought it; nothing when it found no customer.
        CuitLeido(std::int32_t IdCliente, const std::optional<QVariant> &leido);
        std::int32_t IdCliente() const { return m_idCliente; }
        const std::optional<QString> &valor();

    private:
        std::int32_t m_idCliente;
        bool m_leido = false;
        std::optional<QString> m_cuit;
    };

    // The customer's rate in the roll (CampoADevolver is the roll's column, "Porc_Percepcion" or
    // "Porc_Retencion"; any other name is an error); when the roll does not list the customer,
    // the default option of the company and branch for that roll (an option that is no number is
    // an error). 0 for a customer that does not exist or a TipoRegimen of 0 or less.
    platform::Currency ObtenerPorcentajeRetencion(std::int32_t IdClienteProveedor, std::int32_t TipoRegimen,
                                                  const QString &CampoADevolver, const QString &RetPercCap);
    bool ExisteEnElPadron(std::int32_t IdClienteProveedor, std::int32_t TipoRegimen,
                          const QString &RetPercCap);
    // The customer is in the roll of the province of Buenos Aires.
    bool ClienteEncontrado(std::int32_t IdCliente, const QString &RetPercCap);
    // The roll lists the customer under convenio multilateral (any Convenio but "D"; Null is "D").
    bool TieneConvenio(std::int32_t IdClienteProveedor, std::int32_t TipoRegimen, const QString &RetPercCap);

    // The rate of a withholding code for a product category (sub-category 0 or less: the first
    // rate of the category); 0 when there is none.
    platform::Currency ObtenerPorcentajePorRubro(std::int32_t IdRetencion, std::int32_t IdRubro,
                                                 std::int32_t IdSubRubro);
    // Inserts or updates one rate; a failure is shown.
    void GrabarPorcentajePorRubro(std::int32_t IdRetencion, std::int32_t IdRubro, std::int32_t IdSubRubro,
                                  platform::Currency Porcentaje);
    bool EsRetencionPorRubro(std::int32_t IdRetencion);
    // The tax of a voucher's lines at the code's rates by product category: each line's amount
    // (net of VAT for letters outside A, M and E) times its category's rate, summed, less the
    // general discount plus the general surcharge, rounded to the general decimals. 0 after any
    // failure, and without a grid.
    platform::Currency CalcularPorcentajePorRubroSobreGrilla(std::int32_t IdRetencion, const QString &Letra,
                                                             const GrillaComprobante *grilla,
                                                             int colIdProducto, int colImporte, int colIVA,
                                                             platform::Currency curDescGeneral,
                                                             platform::Currency curRecGeneral);

    // The customer's single withholding code of the older form in the current company (an error
    // when the customer has no row there).
    std::int32_t EsClienteConIdRetencionOtraProvincia(std::int32_t lIdCliente);
    // The names of the provinces where the company is an active agent, joined by " - ".
    QString NombreProvActivas(std::int32_t Empresa);
    // IdProv -1 asks for any province other than the two of Buenos Aires.
    bool EsAgenteDeRetencionDeIIBB(std::int32_t IdProv, std::int32_t Empresa);
    // The perception or withholding of one province for a customer and a taxable base: at the
    // roll's rate, else at the province's default rounded to the general decimals; nothing at or
    // below the province's minimum; half for a taxpayer under convenio multilateral.
    double ObtenerPercepcionRetencionIIBB(std::int32_t IdCliente, std::int32_t IdProv, std::int32_t Empresa,
                                          platform::Currency SubTotalSinIva, const QString &RetPerc);
    // The same for a customer whose CUIT one computation reads once for all its provinces.
    double ObtenerPercepcionRetencionIIBB(CuitLeido &cuit, std::int32_t IdProv, std::int32_t Empresa,
                                          platform::Currency SubTotalSinIva, const QString &RetPerc);

    // What that amount needs of the province (of Argentina) and of the company's active parameters
    // for it: the minimum and default of a perception or, with `retencion`, of a withholding.
    struct ProvinciaLeida {
        bool provincia = false;  // the province's row, with its roll letter
        QVariant Letra;
        bool parametros = false;  // the company's active row, read only with the province's
        QVariant ProvPadronExcel;
        QVariant Minimo;
        QVariant PorDefecto;
    };
    static ProvinciaLeida LeerProvincia(std::int32_t IdProv, std::int32_t Empresa, bool retencion);
    // The amount from those rows, read by LeerProvincia or by a read of its own of the same columns.
    double ObtenerPercepcionRetencionIIBB(CuitLeido &cuit, std::int32_t IdProv, std::int32_t Empresa,
                                          platform::Currency SubTotalSinIva, const QString &RetPerc,
                                          const ProvinciaLeida &leida);
    // Moves the customer's older single code into its links and links it to every province of
    // the company with automatic links and to every withholding code, leaving existing links.
    void ActualizarProvCliente(std::int32_t IdCliente);

    // Withholdings recorded on payments (Retenciones_IIBB), numbered per company and branch.
    //
    // Records one under the next number of the current company and branch, taken while the other
    // copies of the program wait (NumeroCompartido); the number given, or 0 when no row was written
    // (the failure shown).
    std::int32_t GrabarRetencion(const QVariant &lngIdCobroPago, double Monto, std::int16_t IdProv);
    // The rows of one payment that has more than one, 0 when none has.
    std::int32_t CantidadRetencionesDuplicadas();
    // Deletes the payment's rows; false when the statement failed (shown).
    bool Eliminar_Retencion(std::int32_t lngIdCobroPago);
    // The payment's certificate number, -1 when none.
    std::int32_t ObtenerNroRetencioDelPago(std::int32_t lngIdCobroPago);

    // The rate rolls of the city (CABA) and the province (ARBA) of Buenos Aires, read into
    // TablaRetencionIIBB_PciaBsAs in one transaction that replaces the roll's rows. A roll is read
    // as Windows-1252 with CRLF or LF lines; blank lines are skipped. The first line that cannot be
    // stored stops the import, which is undone and shown with its line number. True when committed.
    bool ImportarPadronAltoRiesgo_CABA(QString &Archivo);
    // The kind (RET withholdings, PER perceptions) and period come from the file's name.
    bool ImportarPadronAltoRiesgo_ARBA(QString &Archivo);
    long ImportarPadronAltoRiesgo_ARBA_ContarRenglonesArchivo(QString &Archivo);

    // The certificate of one withholding of the current company and branch, through the report
    // window over the work table Informe of the temporary database. Monto of 0 or less prints the
    // payment's RetIIBB; IdProv 0 is looked up in the record and written back. False when the
    // record is missing or the user gave up after a failure.
    bool ImprimirRetencion(std::int32_t &NroRetencion, double &Monto, std::int16_t &IdProv);

private:
    clsProductos m_productos;
};
