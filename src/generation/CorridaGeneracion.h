#pragma once

#include "generation/ValoresVentanaPrincipal.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class clsComprobantes;

namespace platform::db {
class Connection;
}

// What the generation run calls back in the window that started it, besides reading its values.
class VentanaGeneracion {
public:
    virtual ~VentanaGeneracion() = default;
    // Readies the window for the next origin: the origin number emptied and focused, the hidden
    // items-per-voucher box back from "-1" to "0".
    virtual void LimpiarPantalla() = 0;
    // The letter of a voucher for the customer, from its VAT condition and the letter options of
    // the current company and branch; empty when the customer's condition cannot be read.
    virtual QString letraSegunCliente(std::int32_t idCliente) = 0;
    // The hidden items-per-voucher box takes the run's reading of it ("-1" for no limit).
    virtual void EstablecerItemsPorComprobante(const QString &texto) = 0;
};

namespace CorridaGeneracion {

// The generation run over the window's values, started by "C&rear Comprobantes" once the window's
// input checks passed.
void GenerarComprobantes(const ValoresVentanaPrincipal &valores, VentanaGeneracion &ventana);

// The vouchers the last run wrote, in order, after index 0 which holds -1. A run begins by
// resetting it, before its input checks.
const std::vector<std::int32_t> &NroInternosGenerados();
void ReiniciarGenerados();

// The last run's own connection to the temporary database holding its work tables; null before
// the first run opened it. It stays open until the next run replaces it.
platform::db::Connection *ConexionGeneracion();

// Tests replace steps of the voucher writer on the run's voucher object right after the run
// creates it; nothing is installed in the program.
void EstablecerAlCrearComprobante(std::function<void(clsComprobantes &)> alCrear);
void PrepararComprobante(clsComprobantes &comprobante);

inline const QString MensajeSinPendientes =
    QStringLiteral("El Comprobante que intenta facturar no existe o ya fue facturado");
inline const QString PreguntaAnalisis =
    QStringLiteral("¿ Genera las Facturas y NC 'X' correspondientes al analisis ?");
inline const QString PreguntaImprimir =
    QStringLiteral("Proceso Finalizado. ¿Desea Imprimir los Comprobantes?");
// A group whose vouchers could not all be written leaves nothing behind; the user is told of it
// by its first origin, and asked whether the run goes on while groups remain.
inline const QString MensajeGrupoNoGenerado = QStringLiteral("No se generó el comprobante del grupo ");
// Before the opening of the statement the database refused, in the log line of a failed group.
inline const QString SentenciaRechazada = QStringLiteral("Instrucción rechazada: ");
inline const QString PreguntaSeguirConGrupos = QStringLiteral("¿Desea continuar con el grupo siguiente?");
// A batch of groups the database did not commit: its groups stay pending, and the run ends.
QString MensajeLoteNoGuardado(int perdidos, const QString &causa, int guardados, int pendientes);
// Its cause when the disk is full: the groups before it were saved, as the message says.
inline const QString CausaDiscoLleno =
    QStringLiteral("No hay suficiente espacio en el disco; libere espacio.");
// The end question of a run in which some group was not written.
QString PreguntaImprimirConFallidos(int escritos, int fallidos);
// The status bar after "No" to the end question: how many of the run's vouchers were left
// unprinted, and where they are printed.
QString AvisoSinImprimir(int cantidad);

}  // namespace CorridaGeneracion
