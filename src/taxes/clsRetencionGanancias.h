#pragma once

#include "platform/runtime/Currency.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

// The income-tax (Ganancias) withholding of a supplier payment: everything paid to the supplier
// in the calendar month, net of VAT, above the regime's non-taxable minimum, at the regime's flat
// rate or along its scale, less what was already withheld that month; recorded in RETEN_ARCHIVO
// with a number of its own and printed as a certificate.
//
// The caller sets Fecha and IdProveedor, loads the supplier's regime, computes the withholding
// of the payment being entered, records it, binds it to the payment once stored and prints it.
class clsRetencionGanancias {
public:
    bool UsaRetenciones() const { return m_usaRetenciones; }
    void setFecha(const QDateTime &valor) { m_fecha = valor; }
    void setIdProveedor(std::int32_t valor) { m_idProveedor = valor; }
    void setCodigoRetencion(const QString &valor) { m_codigoRetencion = valor; }
    std::int32_t IdProveedor() const { return m_idProveedor; }
    std::int32_t IdRetencion() const { return m_idRetencion; }
    std::int32_t IdRetencionGenerada() const { return m_idRetencionGenerada; }
    const QString &CodigoRetencion() const { return m_codigoRetencion; }
    const QString &Concepto() const { return m_concepto; }

    // Records a withholding of the supplier on the payment (0: the one being entered): the
    // supplier's earlier withholdings of that payment in the current company and branch are
    // marked annulled in the same unit. Its NumRet is the next of the current company and branch,
    // taken while the other copies of the program wait (NumeroCompartido). The new
    // IdRetencionGenerada, or 0 with the field unchanged when nothing was written (the failure shown).
    std::int32_t GrabarRetencion(platform::Currency dImporte, std::int32_t IdCobroPago);
    // The certificate through the main window's older report control; see the source.
    bool ImprimirRetencion(std::int32_t &IdRetencionGenerada, const std::int32_t &NumeroRetencion);
    // What to withhold from the payment being entered, whose taxable amount net of VAT is
    // PagoActual (not yet stored). 0 when the regime is not found in the current company and
    // branch. Failing queries reach the caller.
    platform::Currency Calcular_Retencion(platform::Currency &PagoActual);
    // The part of an amount paid against an invoice that is net of VAT. curMontoParcial comes
    // back less the invoice's perceptions and non-taxed concepts (in the paid proportion).
    platform::Currency ObtenerMontoParcialSinIVAdeFactura(std::int32_t &IdFactura,
                                                          platform::Currency &curMontoParcial);
    // Loads the supplier's regime; a failure is shown.
    void CargarVariablesRetencion();
    // Removes every withholding of the payment; false when the statement failed (shown).
    bool Eliminar_Retencion(std::int32_t IdCobroPago);
    void GuardarID_del_CobroPago(std::int32_t IdRetencionGenerada, std::int32_t IdCobroPago);

    // Whether the payment has withholdings; a failing count is retried, then asked about. False
    // when the user cancels.
    bool TieneRetencionesElPago(std::int32_t IdCobroPago);
    // The share in percent of the invoice's line amounts at that VAT rate; 0 when the lines add
    // up to 0.
    platform::Currency ObtenerProporcionIVAdeFactura(std::int32_t NroInterno, platform::Currency alicuota);

private:
    QDateTime m_fecha;
    std::int32_t m_idRetencion = 0;
    std::int32_t m_idRetencionGenerada = 0;
    std::int32_t m_idProveedor = 0;
    QString m_codigoRetencion;
    QString m_concepto;
    bool m_usaRetenciones = false;
};
