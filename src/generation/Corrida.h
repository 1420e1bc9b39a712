#pragma once

#include "generation/CorridaGeneracion.h"
#include "generation/ValoresCorrida.h"
#include "generation/ValoresVentanaPrincipal.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace platform::db {
class Connection;
class Recordset;
}  // namespace platform::db
class clsProductos;
class clsComprobantes;
namespace MarcasOrigen {
struct Marcas;
}
namespace DeshacerGeneracion {
struct Previo;
}

// One generation run, its steps in the order they run. Each step answers whether the run goes on.
class Corrida {
public:
    Corrida(const ValoresVentanaPrincipal &valores, VentanaGeneracion &ventana,
            std::unique_ptr<platform::db::Connection> &conexionGeneracion);
    ~Corrida();

    void Ejecutar();
    ValoresCorrida &Estado() { return m_estado; }

private:
    bool Preparar();
    bool AbrirTablasDeTrabajo();
    bool SeleccionarOrigenes();
    void LeerItems();
    bool CargarTramelo();
    bool Revisar();
    bool Analizar();
    bool HayPendientes();
    bool ProductosGenericos();
    void Grupo(std::int32_t numero);
    void Finalizar();

    // The phases that follow, each run where the frame says.
    void CaminoUnaFila(std::int32_t numero);
    void Guardar(clsComprobantes &comprobante, const QString &strAnterior,
                 const MarcasOrigen::Marcas &marcas);
    QString TextoNumeroOrigen(std::int32_t nroInterno);
    void NotasCreditoAnalisis(const std::vector<std::int32_t> &facturas);
    // What the undo needs to put the origins back, read before the first voucher is written.
    void RecordarOrigenes();
    void DeshacerCorrida();
    void CaminoDosFilas(std::int32_t numero);
    void SalidaDeStock(std::int32_t numero);
    void MarcasFacturaElectronica();
    void ModoDuplicado();
    void EsperarCAE();
    void ImprimirGenerados();

    // A failure that ends the run: its description, exclamation style, no title.
    static void Fallo(const QString &descripcion);

    const ValoresVentanaPrincipal &m_valores;
    VentanaGeneracion &m_ventana;
    std::unique_ptr<platform::db::Connection> &m_trabajo;
    ValoresCorrida m_estado;
    std::unique_ptr<platform::db::Recordset> m_items;
    std::unique_ptr<clsProductos> m_productos;
    // The voucher every path fills and saves, created once the run found pending lines.
    std::unique_ptr<clsComprobantes> m_comprobante;
    // The user cancelled a save at a customs dispatch without stock: the run is undone.
    bool m_cancelada = false;
    std::unique_ptr<DeshacerGeneracion::Previo> m_previo;
};
