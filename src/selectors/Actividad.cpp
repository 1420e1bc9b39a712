/*
 * Binds the shared code search to ClientesActividades, where customer and supplier activities sit
 * in one table and the Tabla column tells them apart. The kind text kept here picks the Tabla
 * value, and the conditions built from it go through ApuntarBusqueda, which feeds both the lookup
 * and the validation of a typed code. InitControl also limits the search to the current branch;
 * setting the kind afterwards replaces those conditions with ones that name no branch.
 */
#include "selectors/Actividad.h"

#include "common/ConsultasComunes.h"
#include "common/basVornCommonTablas.h"
#include "controls/InputBox.h"
#include "platform/db/SqlQuote.h"
#include "session/EstadoSesion.h"

#include <QLabel>
#include <QToolButton>

using consultas::numero;
using platform::db::SqlQuote::text;

namespace {

// The base puts the box at 120 twips, so it ends at 120 + 1905 = 2025, just short of the button at
// 2040.
const DisenoBusqueda Diseno{
    .tabla = "ClientesActividades",
    .columnaCodigo = "Codigo",
    .columnaId = "IdActividad",
    .captionCaja = "Actividad",
    .noEncontrado = "Actividad no Encontrada",
    .textoEspera = "Leyendo Actividades. Aguarde, por favor...",
    .anchoCajaTwips = 1905,
    .textLeftTwips = 780,
    .xBotonTwips = 2040,
    .xEtiquetaTwips = 2400,
    .nombreCaja = "ibxActividad",
    .nombreBoton = "cmdFindActividad",
    .nombreEtiqueta = "lblActividad",
};

// Holds no WHERE, because ApuntarBusqueda appends it together with the conditions.
const QString Columnas = QStringLiteral("SELECT Codigo, Nombre FROM ClientesActividades");
const QString Clientes = QStringLiteral("CLIENTES");
const QString Proveedores = QStringLiteral("PROVEEDORES");

}  // namespace

Actividad::Actividad(QWidget *parent) : BusquedaPorCodigo(parent, Diseno) {
    ibxActividad = caja();
    cmdFindActividad = boton();
    lblActividad = etiqueta();
    InitControl();
}

// Exactly "P" means suppliers; the empty kind a new control starts with, or any other text,
// searches customers.
QString Actividad::TablaBusqueda() const {
    return m_clienteOProveedor == QLatin1String("P") ? Proveedores : Clientes;
}

void Actividad::InitControl() {
    Reiniciar();
    ApuntarBusqueda(Columnas, CondicionEmpresa() + QStringLiteral(" AND Sucursal=") +
                                  numero(mMainTramvale::Sesion().SucursalActual) +
                                  QStringLiteral(" AND Tabla=") + text(TablaBusqueda()));
}

void Actividad::SetClienteOProveedor(const QString &value) {
    m_clienteOProveedor = value;
    ApuntarBusqueda(Columnas, CondicionEmpresa() + QStringLiteral(" AND Tabla=") + text(TablaBusqueda()));
}

QString Actividad::SentenciaLista() const {
    // The list takes "C" for customers and anything else for suppliers; nothing reads it.
    const QString tabla = m_clienteOProveedor == QLatin1String("C") ? Clientes : Proveedores;
    return QStringLiteral("SELECT Codigo,Nombre as Descripcion FROM ClientesActividades WHERE ") +
           CondicionEmpresa() + QStringLiteral(" and Sucursal=") +
           numero(mMainTramvale::Sesion().SucursalActual) + QStringLiteral(" and Tabla=") + text(tabla);
}

// Validar comes here when the row it read has no IdActividad column.
std::int32_t Actividad::IdPorCodigo(const QString &codigo) const {
    // A customer and a supplier activity may share a code: the kind searched decides.
    return basVornCommon::ObtenerId(
        QStringLiteral("ClientesActividades"), QStringLiteral("IdActividad"),
        QStringLiteral("Codigo = ") + text(codigo) + QStringLiteral(" AND Tabla = ") + text(TablaBusqueda()),
        -1, -99);
}
