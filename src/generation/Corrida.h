#pragma once

#include "generation/CabeceraDestino.h"
#include "generation/CorridaGeneracion.h"
#include "generation/FilasTramelo.h"
#include "generation/MarcasOrigen.h"
#include "generation/OrigenesDeGrupos.h"
#include "generation/ValoresCorrida.h"
#include "generation/ValoresVentanaPrincipal.h"
#include "platform/dialogs/HeldDialogs.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db {
class Connection;
class ForwardQuery;
class Recordset;
}  // namespace platform::db
class clsProductos;
class clsComprobantes;
class LoteGrupos;
struct ArgumentosGrabacion;
struct ContextoGrabacion;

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
    bool NumeracionPermitida();
    bool Preparar();
    bool AbrirTablasDeTrabajo();
    bool SeleccionarOrigenes();
    void LeerItems();
    bool CargarTramelo();
    bool Revisar();
    bool Analizar();
    bool HayPendientes();
    bool ProductosGenericos();
    // One group as one unit of work: its vouchers, their effects and the origin marks are kept
    // together or not at all. Nobody is asked anything while it is written: what its steps would
    // have said is told once nothing is held, a failure with the group's origin and its cause.
    // Answers whether the run goes on (asked of the user while `hayOtro`).
    bool Grupo(std::int32_t numero, bool hayOtro);
    enum class FinGrupo { Escrito, Tomado, Fallido, Cancelado };
    // The group's batch, unit, path and stock exit; a failure's cause in `causa`.
    FinGrupo EscribirGrupo(std::int32_t numero, QString &causa);
    // The group's path and its stock exit, inside the group's unit. Failures reach the caller.
    void CaminoDelGrupo(std::int32_t numero);
    // The tables whose numbering a group takes, in the one order every copy takes them in.
    QStringList SeriesDelGrupo() const;
    // What the run read of the group's origins before the group writes anything.
    OrigenesDeGrupos::Lectura LeerOrigenes(std::int32_t numero);
    // The group's rows of the work table, in the order loaded.
    FilasGrupo FilasDelGrupo(std::int32_t numero);
    // Tells of a group that was not written and asks whether the run goes on; the activity log gets
    // the same with the opening of the statement the database refused (`sentencia`), if any.
    bool AvisarGrupoFallido(const QString &origen, const QString &causa, bool hayOtro,
                            const QString &sentencia = QString());
    void Finalizar();
    // Makes the groups of the open batch durable and then tells what they left to tell. When that
    // fails the run forgets them (they stay pending), tells how many groups were saved and how many
    // stay pending with the cause, and answers false: the run ends. A group that failed just before
    // on a full disk (`fallido` its cause) is told with the batch, under its own cause.
    bool ConfirmarLote(const QString &fallido = QString());
    // Tells that the last `perdidos` groups were not saved, why, and how many were saved and stay
    // pending.
    void AvisarLoteNoGuardado(int perdidos, const QString &causa);
    // After a group: the batch is committed when due, as above; false when the run ends.
    bool GrupoHecho();
    // What the committed groups left to tell (the writer's lists, what their steps said), with no
    // batch nor numbering held.
    void MostrarAvisos();

    // The phases that follow, each run where the frame says.
    void CaminoUnaFila(std::int32_t numero);
    // The work table's columns the one-row path reads of its groups.
    static std::vector<FilasGrupo::Columna> ColumnasUnaFila();
    void Guardar(clsComprobantes &comprobante, const QString &strAnterior,
                 const MarcasOrigen::Marcas &marcas);
    QString TextoNumeroOrigen(std::int32_t nroInterno);
    // The writer's arguments every path gives for destination row `fila`.
    ArgumentosGrabacion Argumentos(int fila);
    // The services every group's headers take, made once for the run.
    const CabeceraDestino::Servicios &ServiciosCabecera();
    // A group's origin marks with what the run gives them all; the group adds its own origins.
    MarcasOrigen::Marcas MarcasDelGrupo();
    // Saves under the company and branch of destination row `fila`, with `enSalida` run inside the
    // transaction of each voucher the writer cuts; false when the user cancelled at a dispatch
    // without stock (the run is then undone).
    bool Grabar(clsComprobantes &comprobante, ArgumentosGrabacion &argumentos, int fila,
                const std::function<void(ContextoGrabacion &)> &enSalida);
    void NotasCreditoAnalisis(const std::vector<std::int32_t> &facturas);
    // What the undo needs to put the origins back, read before the first voucher is written.
    void RecordarOrigenes();
    void DeshacerCorrida();
    void CaminoDosFilas(std::int32_t numero);
    // One destination row of the two-row path over the group; answers the vouchers it wrote.
    std::vector<std::int32_t> FilaDestino(int fila, FilasGrupo &grupo, const MarcasOrigen::Marcas &marcas);
    // The category surcharge on vouchers already written.
    void Recargo(const std::vector<std::int32_t> &vouchers, bool enPresupuestos);
    // The difference voucher of the group, when the division left remainders, linked to
    // `ultimoOrigen` when origins of its type are linked.
    void Diferencia(std::int32_t numero, std::int32_t ultimoOrigen);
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
    // The origin lines, read forward as they go into Tramelo; none when the read failed.
    std::unique_ptr<platform::db::ForwardQuery> m_items;
    long m_lineasLeidas = 0;
    // Origins with a line whose amount the money type cannot hold: their groups fail alone (kept
    // by the origins' reading once the groups are written).
    std::vector<std::int32_t> m_fueraDeRango;
    // The codes the loading wrote, each once in the order first loaded; none once something else
    // may have written Tramelo (the review, the analysis).
    std::optional<std::vector<QString>> m_codigosCargados;
    std::unique_ptr<clsProductos> m_productos;
    // The voucher every path fills and saves, created once the run found pending lines.
    std::unique_ptr<clsComprobantes> m_comprobante;
    // The user cancelled a save at a customs dispatch without stock: the run is undone.
    bool m_cancelada = false;
    std::unique_ptr<DeshacerGeneracion::Previo> m_previo;
    // The number found for the first destination row of the latest group (two-row path).
    std::int32_t m_numeroFila0 = 0;
    int m_gruposEscritos = 0;
    int m_gruposFallidos = 0;
    int m_gruposTomados = 0;  // of the failed ones, taken by another copy first
    int m_totalGrupos = 0;
    // The latest group failed for a full disk.
    bool m_discoLleno = false;
    // What the groups written since the last commit left to tell, in order; a list of the writer
    // is translated when shown.
    struct Aviso {
        platform::HeldDialogs::Message mensaje;
        bool traducir = false;
    };
    std::vector<Aviso> m_avisosDelLote;
    // What every group takes alike (see ServiciosCabecera, MarcasDelGrupo).
    std::optional<CabeceraDestino::Servicios> m_servicios;
    std::optional<MarcasOrigen::Marcas> m_marcasDelGrupo;
    // The groups' rows, and what was read of their origins from them.
    std::optional<FilasTramelo> m_filas;
    std::optional<OrigenesDeGrupos> m_origenes;
    // The groups' batch, while the groups are written; what the run knew at its last commit.
    std::unique_ptr<LoteGrupos> m_lote;
    struct Confirmado {
        std::size_t generados = 0;
        std::int32_t ultimo = 0;
        int grupos = 0;
    } m_confirmado;
};
