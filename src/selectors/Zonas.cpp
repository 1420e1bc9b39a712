/*
 * Finds a zone by its typed number within the current company. The layout, texts and column names
 * go to BusquedaPorCodigo as data, and this class only supplies the conditions of the search and
 * of the list.
 */
#include "selectors/Zonas.h"

#include "common/ConsultasComunes.h"
#include "controls/InputBox.h"
#include "session/EstadoSesion.h"

#include <QLabel>
#include <QToolButton>

using consultas::numero;

namespace {

const DisenoBusqueda Diseno{
    .tabla = "Zonas",
    .columnaCodigo = "Numero",
    .columnaId = "IdZona",
    .captionCaja = "Zona",
    .noEncontrado = "Zona no Encontrada",
    .textoEspera = "Leyendo Zonas. Aguarde, por favor...",
    .anchoCajaTwips = 1905,
    .textLeftTwips = 495,
    .xBotonTwips = 2040,
    .xEtiquetaTwips = 2400,
    .nombreCaja = "ibxZona",
    .nombreBoton = "cmdFindZona",
    .nombreEtiqueta = "lblZona",
};

const QString Columnas = QStringLiteral("SELECT Numero, Nombre FROM Zonas");

}  // namespace

Zonas::Zonas(QWidget *parent) : BusquedaPorCodigo(parent, Diseno) {
    ibxZona = caja();
    cmdFindZona = boton();
    lblZona = etiqueta();
    InitControl();
    // Has to follow InitControl, which narrows the search to the current branch; this second call
    // replaces that condition with the company alone. A later InitControl by the host narrows it
    // again.
    ApuntarBusqueda(Columnas, CondicionEmpresa());
}

void Zonas::InitControl() {
    Reiniciar();
    ApuntarBusqueda(Columnas, CondicionEmpresa() + QStringLiteral(" AND Sucursal = ") +
                                  numero(mMainTramvale::Sesion().SucursalActual));
}

QString Zonas::SentenciaLista() const {
    return QStringLiteral("SELECT Numero,Nombre as Descripcion FROM Zonas WHERE ") + CondicionEmpresa();
}
