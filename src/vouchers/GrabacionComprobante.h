#pragma once

#include "vouchers/PasosGrabacion.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace platform::db {
class Recordset;
}
class TransaccionAnidada;

// One call of clsComprobantes::SaveComprobante: the cut into output vouchers and the run of the
// steps of each, one transaction per output voucher. Private to the writer.
class GrabacionComprobante {
public:
    GrabacionComprobante(clsComprobantes &comprobante, platform::db::Connection &db2,
                         ArgumentosGrabacion &argumentos);
    ~GrabacionComprobante();
    std::int32_t correr();

    // Output vouchers for the last index of the line list and the limit of lines per voucher:
    // the quotient with its fraction dropped, plus one; none for a limit of 0.
    static int cantidadDeSalidas(int ultimoIndice, int itemsPorComprobante);

private:
    enum class Fin { Confirmada, Deshecha, Detenida };
    Fin grabarSalida();
    void comenzarTransaccion();
    void deshacer();
    void soltarSerie();
    void cabeceraConReintentos();
    void totalesPrevistos();
    SalidaPaso correrPaso(const PasosGrabacion::Paso &paso);
    void monedaCuentaCorriente();
    void nuevaSalida();
    SalidaPaso efectosDeLaSalida();
    void escrito();
    void despuesDeConfirmar();
    void domicilioEntrega(std::int32_t nroInterno, platform::db::Connection *transaccion);
    void despuesDeLaUltima();

    clsComprobantes &m_comprobante;
    ArgumentosGrabacion &m_argumentos;
    const PasosGrabacion &m_pasos;
    ContextoGrabacion m_ctx;
    QString m_textoLista;
    std::int32_t m_ultimoNroInterno = 0;
    std::unique_ptr<platform::db::Recordset> m_cabecera;
    // The output voucher's own unit: a savepoint when the caller holds a transaction (a group of a
    // generation run), so that the caller can still undo it whole.
    std::unique_ptr<TransaccionAnidada> m_unidad;
    bool m_bloqueoSerie = false;
    // The updates after the voucher's steps share its transaction: they run on ConexionPrincipal,
    // which is the connection of the transaction.
    const bool m_efectosDentro;
    bool m_domicilioGrabado = false;
};
