/*
 * Keeps what outlives a generation run and words the messages about its results. A run resets the
 * voucher list, works through a Corrida using the connection held here, and copies its list back
 * at the end. One static object holds this state between calls.
 */
#include "generation/CorridaGeneracion.h"

#include "generation/Corrida.h"
#include "platform/db/Connection.h"

#include <memory>

namespace CorridaGeneracion {

namespace {

struct Modulo {
    // Index 0 is a placeholder, so a size of 1 means no vouchers.
    std::vector<std::int32_t> generados{-1};
    std::unique_ptr<platform::db::Connection> conexion;
    std::function<void(clsComprobantes &)> alCrear;
};

Modulo &modulo() {
    static Modulo m;
    return m;
}

}  // namespace

void GenerarComprobantes(const ValoresVentanaPrincipal &valores, VentanaGeneracion &ventana) {
    ReiniciarGenerados();
    Corrida corrida(valores, ventana, modulo().conexion);
    corrida.Ejecutar();
    // Skipped if Ejecutar throws, which leaves the list at the lone -1.
    modulo().generados = corrida.Estado().NroInternosGenerados;
}

// The reference follows the live list: the next run or reset changes what the caller sees.
const std::vector<std::int32_t> &NroInternosGenerados() {
    return modulo().generados;
}

void ReiniciarGenerados() {
    modulo().generados = {-1};
}

void EstablecerAlCrearComprobante(std::function<void(clsComprobantes &)> alCrear) {
    modulo().alCrear = std::move(alCrear);
}

void PrepararComprobante(clsComprobantes &comprobante) {
    // Calling an empty std::function would throw.
    if (modulo().alCrear) modulo().alCrear(comprobante);
}

QString AvisoSinImprimir(int cantidad) {
    const QString donde = QStringLiteral(" sin imprimir: Herramientas → Imprimir Comprobantes.");
    return cantidad == 1 ? QStringLiteral("Quedó 1 comprobante") + donde
                         : QStringLiteral("Quedaron %1 comprobantes").arg(cantidad) + donde;
}

QString PreguntaImprimirConFallidos(int escritos, int fallidos) {
    return QStringLiteral(
               "Proceso Finalizado. Grupos generados: %1. Grupos no generados: %2. ¿Desea Imprimir "
               "los Comprobantes?")
        .arg(escritos)
        .arg(fallidos);
}

QString MensajeLoteNoGuardado(int perdidos, const QString &causa, int guardados, int pendientes) {
    const QString cuales =
        perdidos == 1 ? QStringLiteral("No se guardó el último grupo de la corrida: ")
                      : QStringLiteral("No se guardaron los últimos %1 grupos de la corrida: ").arg(perdidos);
    // Both arg calls bind to this literal before the joining, so a "%1" inside causa stays as
    // written.
    return cuales + causa +
           QStringLiteral(
               "\r\nGrupos guardados: %1. Grupos pendientes: %2; genérelos nuevamente cuando "
               "se resuelva el problema.")
               .arg(guardados)
               .arg(pendientes);
}

platform::db::Connection *ConexionGeneracion() {
    return modulo().conexion.get();
}

}  // namespace CorridaGeneracion
