/*
 * Sets up the shared code lookup for brands. AlValidar builds the statement and
 * ibxActividad_OnValidated runs it and stores the resulting id, which is the path a host's own
 * statement takes as well. The constructor finishes with InitControl, which a host can call again
 * to start over.
 */
#include "selectors/Marcas.h"

#include "common/ConsultasComunes.h"
#include "controls/InputBox.h"
#include "session/EstadoSesion.h"

#include <QLabel>
#include <QToolButton>

using consultas::numero;

namespace {

const DisenoBusqueda Diseno{
    .tabla = "Marcas",
    .columnaCodigo = "Codigo",
    .columnaId = "IdMarca",
    .captionCaja = "Marca",
    .noEncontrado = "Marca no Encontrada",
    .textoEspera = "Leyendo Marcas. Aguarde, por favor...",
    .anchoCajaTwips = 1905,
    .textLeftTwips = 570,
    .xBotonTwips = 2040,
    .xEtiquetaTwips = 2400,
    .nombreCaja = "ibxActividad",
    .nombreBoton = "cmdFindActividad",
    .nombreEtiqueta = "lblMarca",
};

}  // namespace

Marcas::Marcas(QWidget *parent) : BusquedaPorCodigo(parent, Diseno) {
    ibxActividad = caja();
    cmdFindActividad = boton();
    lblMarca = etiqueta();
    // A window with brands offers no activity filter in its searches until it asks for it again.
    mMainTramvale::Sesion().MostrarFiltroActividad = false;
    InitControl();
}

void Marcas::InitControl() {
    Reiniciar();
    ApuntarBusqueda(QStringLiteral("SELECT Codigo,Nombre FROM Marcas"), CondicionEmpresa());
}

// The name column goes out as Descripcion, the same alias the price lists use.
QString Marcas::SentenciaLista() const {
    return QStringLiteral("SELECT IdMarca,Codigo,Nombre as Descripcion FROM Marcas WHERE ") +
           CondicionEmpresa();
}

void Marcas::ibxActividad_OnValidated(QString &SQL) {
    // The id is stored whatever the outcome, so the values for "not found" and "failed" reach
    // IdMarca unchanged; ListasPrecio keeps an id only when a row was found.
    m_id = ValidarConMarca(SQL).id;
}

void Marcas::AlValidar(QString &) {
    QString sentencia = SentenciaValidacion();
    ibxActividad_OnValidated(sentencia);
}
