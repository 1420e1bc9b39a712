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
};
