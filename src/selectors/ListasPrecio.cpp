/*
 * Sets up the shared code lookup for price lists, whose code column is Numero. On validation
 * AlValidar builds the statement, ibxLista_OnValidated runs it, and m_id keeps the result for the
 * host. InitControl returns the control to its starting state and may be called again later.
 */
#include "selectors/ListasPrecio.h"

#include "common/ConsultasComunes.h"
#include "controls/InputBox.h"
#include "session/EstadoSesion.h"

#include <QLabel>
#include <QToolButton>

using consultas::numero;

namespace {

const DisenoBusqueda Diseno{
    .tabla = "Listas_Precios",
    .columnaCodigo = "Numero",
    .columnaId = "IdLista",
    .captionCaja = "Lista",
    .noEncontrado = "Lista no Encontrada",
    .textoEspera = "Leyendo Listas. Aguarde, por favor...",
    .anchoCajaTwips = 1305,
    .textLeftTwips = 450,
    .xBotonTwips = 1440,
    .xEtiquetaTwips = 1800,
    .nombreCaja = "ibxLista",
    .nombreBoton = "cmdFindActividad",
    .nombreEtiqueta = "lblLista",
};

}  // namespace

ListasPrecio::ListasPrecio(QWidget *parent) : BusquedaPorCodigo(parent, Diseno) {
    // These are public names for parts the base has already made; nothing is created here.
    ibxLista = caja();
    cmdFindActividad = boton();
    lblLista = etiqueta();
    // A window with price lists offers no activity filter in its searches until it asks for it again.
    mMainTramvale::Sesion().MostrarFiltroActividad = false;
    InitControl();
}

void ListasPrecio::InitControl() {
    Reiniciar();
    ApuntarBusqueda(QStringLiteral("SELECT Numero,Nombre FROM Listas_Precios"), CondicionEmpresa());
}

QString ListasPrecio::SentenciaLista() const {
    return QStringLiteral("SELECT IdLista,Numero,Nombre as Descripcion FROM Listas_Precios WHERE ") +
           CondicionEmpresa();
}

void ListasPrecio::ibxLista_OnValidated(QString &SQL) {
    // Cleared before the lookup, so any outcome other than Encontrado leaves 0 and not the
    // previously chosen list.
    m_id = 0;
    // The match is exact, including case and the single blank: "Codigo = 5" becomes "Numero = 5",
    // while "Codigo=5" stays as it is.
    SQL.replace(QStringLiteral("Codigo ="), QStringLiteral("Numero ="), Qt::CaseSensitive);
    const Hallazgo hallazgo = ValidarConMarca(SQL);
    if (hallazgo.clase == Hallazgo::Encontrado) m_id = hallazgo.id;
}

// The statement passed in is ignored; the one from SentenciaValidacion is used.
void ListasPrecio::AlValidar(QString &) {
    QString sentencia = SentenciaValidacion();
    ibxLista_OnValidated(sentencia);
}
