#pragma once

#include "ImpuestosFixture.h"

#include "platform/runtime/RelojMonotono.h"

namespace impuestostest {

// A clock whose pauses only move its time on, so the five-second retries run at once; with
// `sirveComoElPrograma` each pause also serves the events as the program's pause would.
class RelojDePrueba {
public:
    explicit RelojDePrueba(bool sirveComoElPrograma = false) {
        m_reloj.milisegundos = [this] { return m_ahora; };
        m_reloj.pausa = [this, sirveComoElPrograma](int ms) {
            m_ahora += ms;
            ++pausas;
            if (sirveComoElPrograma) platform::RelojDelPrograma().pausa(0);
        };
        platform::FijarReloj(&m_reloj);
    }
    ~RelojDePrueba() { platform::FijarReloj(nullptr); }
    int pausas = 0;

private:
    std::int64_t m_ahora = 1000000;
    platform::RelojMonotono m_reloj;
};

// The company's data for the certificates; supplier 50 (Ferretería Don Julio, Córdoba) under the
// income-tax regime 7 ("R1", flat 2 % above a minimum of 1000, nothing below a withholding of 10)
// and regime 8 ("R2", by scale); payment orders and invoices are added by each test.
class RetencionesTest : public ImpuestosTest {
protected:
    void cargar() override {
        ImpuestosTest::cargar();
        ejecutar(
            {"UPDATE Opciones SET RazonSocial = 'Tramvale Demo S.A.', CUIT = '30-71234567-1', Domicilio = "
             "'Av. Siempreviva 742', Localidad = 'La Plata', Provincia = '1'",
             "INSERT INTO Clientes (IdCliente, Empresa, Nombre, CUIT, Domicilio, Localidad, Provincia, "
             "IdRetencionGanancia) VALUES (50, 1, 'Ferretería Don Julio', '20-12345678-6', 'San Martín 10', "
             "'Río Cuarto', 3, 7)",
             "INSERT INTO Retenciones (IdRetencion, Codigo, Concepto, MINIMO, INSC, RetMinima, TipoCalculo, "
             "Empresa, Sucursal) VALUES (7, 'R1', 'Locaciones de obra', 1000, 2, 10, 0, 1, 1)",
             "INSERT INTO Retenciones (IdRetencion, Codigo, Concepto, MINIMO, INSC, RetMinima, TipoCalculo, "
             "Empresa, Sucursal) VALUES (8, 'R2', 'Honorarios', 1000, 0, 0, 1, 1, 1)",
             "INSERT INTO Reten_Escala (IdRetencion, DEMASDE, HASTA, Importe, MASEL, EXCEDENTE) VALUES (8, "
             "0, "
             "1000, 0, 5, 0)",
             "INSERT INTO Reten_Escala (IdRetencion, DEMASDE, HASTA, Importe, MASEL, EXCEDENTE) VALUES (8, "
             "1000, 5000, 50, 9.5, 1000)"});
    }
    // A payment order (Tipo 9 unless told) of supplier 50 with its applications: invoice, amount.
    void pago(int id, const char *fecha, std::vector<std::pair<int, const char *>> aplicaciones, int tipo = 9,
              const char *anulado = "N", int empresa = 1, int recibo = 0) {
        ejecutar(QStringLiteral(
                     "INSERT INTO CobrosPagos (IdCobroPago, Empresa, Sucursal, Tipo, Recibo, Fecha, "
                     "IdCliente, Anulado, RetIIBB) VALUES (%1, %2, 1, %3, %4, DateValue('%5'), 50, '%6', 0)")
                     .arg(id)
                     .arg(empresa)
                     .arg(tipo)
                     .arg(recibo ? recibo : id)
                     .arg(QString::fromUtf8(fecha), QString::fromUtf8(anulado)));
        for (const auto &[factura, importe] : aplicaciones)
            ejecutar(QStringLiteral(
                         "INSERT INTO CobrosPagos_Detalles (IdDetalle, IdCobroPago, IdFactura, Importe) "
                         "VALUES (%1, %2, %3, %4)")
                         .arg(++m_detalles)
                         .arg(id)
                         .arg(factura)
                         .arg(QString::fromUtf8(importe)));
    }
    // An invoice of supplier 50 with its total, perceptions and lines (amount, VAT rate).
    void factura(int nro, const char *total, const char *percepciones,
                 std::vector<std::pair<const char *, const char *>> lineas) {
        ejecutar(QStringLiteral(
                     "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero, Fecha, "
                     "IdCliente, MontoComprobante, PercepcionIIBB, ImpuestosInternos, PercepcionIVA, "
                     "ConceptosNoGrav) VALUES (%1, 1, 1, 0, 'A', 2, %1, DateValue('01/11/2026'), 50, %2, %3, "
                     "0, 0, 0)")
                     .arg(nro)
                     .arg(QString::fromUtf8(total), QString::fromUtf8(percepciones)));
        for (const auto &[importe, alicuota] : lineas)
            ejecutar(
                QStringLiteral("INSERT INTO Facturas_Articulos (NroInterno, IdProducto, Importe, Alic_IVA) "
                               "VALUES (%1, 7, %2, %3)")
                    .arg(nro)
                    .arg(QString::fromUtf8(importe), QString::fromUtf8(alicuota)));
    }
    int m_detalles = 0;
};

}  // namespace impuestostest
