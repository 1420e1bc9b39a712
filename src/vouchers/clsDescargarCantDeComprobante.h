#pragma once

#include "platform/runtime/Currency.h"

#include <QString>
#include <cstdint>

// Reads the chain of vouchers (EnlaceComprobante): the quantity of an origin line still to
// deliver, whether a voucher is fully delivered, and the text of the vouchers linked to one.
// An optional filter restricts the delivery calculations to the products whose additional field
// holds a value (VornLocal.ini [Opciones] "CalculoParaDescargaDeCantidades" and its companions).
// Reads only; database failures reach the caller. Table arguments are "Facturas" or "Presupuestos"
// (the header table); any other name raises error 5.
class clsDescargarCantDeComprobante {
public:
    // Reads whether the product filter is on ("CalculoParaDescargaDeCantidades" exactly "S").
    clsDescargarCantDeComprobante();

    // The quantity of the product and combination of the origin still to deliver: its lines less
    // the lines of every voucher of Facturas and Presupuestos whose Anterior points to the origin by
    // the prefix of TipoComp. Negative when more was delivered; the asked quantity when the origin
    // has no line of the product.
    platform::Currency ItemPendienteDeDescargar(std::int32_t TipoComp, std::int32_t NroInternoFactura,
                                                std::int32_t IdProducto, std::int32_t IdCombinacion,
                                                platform::Currency CantidadQueSeQuiereDescargar,
                                                const QString &strTabla);

    // Follows Siguiente (Tipo 1) or Anterior (any other Tipo) of the voucher. Comprobante receives
    // the text of the linked voucher or vouchers; TablaComprobante and NroInternoComprobante the
    // table and number the link names ("" and 0 when it names none). Returns the NroInterno of
    // the one voucher found, -1 otherwise. DetalleCompleto: list entries with type, letter, point
    // of sale and number (else the number alone); MostrarCeros: 4 and 8 digits with leading zeros.
    std::int32_t SiguienteAnterior(std::int32_t Tipo, std::int32_t NroInterno, const QString &Tabla,
                                   QString &Comprobante, bool DetalleCompleto, QString &TablaComprobante,
                                   std::int32_t &NroInternoComprobante, bool MostrarCeros);

    // The prefix letter of a voucher type in the chain; empty for a type without one.
    static QString GetPrefijoTipoCompParaDescarga(std::int16_t nTipo);

    // True when the voucher has a line of the product and combination.
    bool ItemPerteneceAlComprobanteOriginal(std::int32_t NroInternoFacturaOriginal,
                                            std::int32_t IdProductoAComprobar, std::int32_t IdCombinacion,
                                            const QString &strTablaOriginal);

    // The additions that restrict a query over "Productos p" to the filter's products: a table for
    // the FROM list and conditions for the WHERE, both empty when the filter does not apply. With
    // "FormulaSoloAlImprimirCompAdicional" "S" it applies only when printing an additional voucher.
    void DevolverVariablesParaCalculoDescargarCantidades(QString &strSqlFROM, QString &strSQLWhere,
                                                         bool EsImpresionCompAdicional);

    // The name of the filter's additional field and the value it must hold; empty when off.
    QString NombreComodinDescarga();
    QString ValorComodinDescarga();
    bool CalculoParaDescargaDeCantidades() const { return m_blnCalculoParaDescargaDeCantidades; }

    // True when nothing of the voucher is left to deliver: every product and combination of its
    // lines (of the filter's products) has a pending quantity of 0 or less. CantidadOriginal
    // receives the sum of those lines, CantidadPendiente the sum of what is still to deliver.
    bool ComprobanteDescargadoXCompleto(std::int32_t NroInterno, std::int16_t Tipo, const QString &Tabla,
                                        platform::Currency &CantidadOriginal,
                                        platform::Currency &CantidadPendiente);

private:
    bool m_blnCalculoParaDescargaDeCantidades = false;
};
