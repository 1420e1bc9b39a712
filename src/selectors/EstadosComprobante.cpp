/*
 * Offers voucher states in a framed drop-down list and turns the selection into an id or an SQL
 * condition. Construction ends in Initialize, which fills the list in one of two ways according to
 * the session's user id. Both ways put a "no state" item at position 0, and the readers recognise
 * it by that position, not by its value. The selection is held only by the list, so filling it
 * again drops the earlier choice.
 */
#include "selectors/EstadosComprobante.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/basVornCommonTablas.h"
#include "controls/Twips.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "selectors/ColorDeFondo.h"
#include "selectors/ListasMaestras.h"
#include "session/EstadoSesion.h"

#include <QComboBox>
#include <QGroupBox>
#include <algorithm>

using controls::APixeles;

namespace {

// Lets a host append GetSQL's result after an existing WHERE condition whether or not a state is
// chosen.
const QString Tautologia = QStringLiteral(" AND 1=1 ");
const QString Seleccionar = QStringLiteral("{Seleccionar}");
constexpr std::int32_t SinEstado = 0;
constexpr long ValorNoValido = 380;

}  // namespace

EstadosComprobante::EstadosComprobante(QWidget *parent) : QWidget(parent) {
    resize(APixeles(3330), APixeles(705));
    Frame1 = new QGroupBox(QStringLiteral("Estado del Comprobante"), this);
    Frame1->setGeometry(APixeles(30), 0, APixeles(3255), APixeles(615));
    cboEstados = new QComboBox(Frame1);
    cboEstados->setEditable(false);
    cboEstados->move(APixeles(120), APixeles(240));
    cboEstados->resize(APixeles(3012), cboEstados->sizeHint().height());
    setFocusProxy(cboEstados);
    Initialize();
}

// Traced on ";2;;5;": the split at ";;" gives ";2" and "5;", and removing the leftover ";" gives
// "2" and "5". Neighbouring ids therefore need the doubled separator. An empty text gives one
// empty piece, which equals no numeric id.
QStringList EstadosComprobante::EstadosExcluidos(const QString &estadosComprobantes) {
    QStringList excluidos = estadosComprobantes.split(QStringLiteral(";;"));
    for (QString &pieza : excluidos) pieza.remove(QLatin1Char(';'));
    return excluidos;
}

void EstadosComprobante::Initialize() {
    const std::int32_t usuario = mMainTramvale::Sesion().IdUsuarioActual;
    // Without a user nothing is barred; a user's bars must be read, or nothing is offered.
    if (usuario < 1)
        LlenarGeneral();
    else
        LlenarDeUsuario(usuario);
}

void EstadosComprobante::LlenarGeneral() {
    QString todos = QStringLiteral("(TODOS)");
    QString vacio;
    basVornCommon::LlenarComboDesdeTabla(cboEstados, QStringLiteral("EstadoDeComprobantes"),
                                         QStringLiteral("Nombre"), QStringLiteral("IdEstado"), QString(),
                                         true, todos, vacio, QString(), -99);
}

// The "no state" item goes in before any query runs, so every state that follows sits at position
// 1 or later.
void EstadosComprobante::LlenarDeUsuario(std::int32_t idUsuario) {
    cboEstados->clear();
    cboEstados->addItem(Seleccionar, SinEstado);
    try {
        // Declared outside the inner block because the second query needs it after the user's
        // query object has been destroyed.
        QStringList excluidos;
        {
            consultas::Consulta usuario(
                QStringLiteral("SELECT EstadosComprobantes FROM Usuarios where idusuario = ") +
                consultas::numero(idUsuario));
            // A user id without a row is treated as a failure: the handler below then leaves only
            // the "no state" item, instead of offering all states as if nothing were barred.
            if (usuario.vacia()) throw platform::VbError(3021, QStringLiteral("No hay registro actual."));
            // A Null column becomes "-1", which bars only a state whose id is -1.
            excluidos = EstadosExcluidos(basFuncionesCompartidas::NullDefault(
                usuario.valor(QStringLiteral("EstadosComprobantes")), QStringLiteral("-1")));
        }
        consultas::Consulta estados(QStringLiteral("SELECT * FROM EstadoDeComprobantes ORDER BY IdEstado"));
        for (platform::db::Recordset &rs = estados.rs(); !rs.EOF_(); rs.moveNext()) {
            const QVariant id = rs.value(QStringLiteral("IdEstado"));
            // The comparison is between texts, so an id is barred only when a piece equals its
            // decimal form exactly, without blanks.
            if (excluidos.contains(platform::CStr(id))) continue;
            cboEstados->addItem(platform::CStr(rs.value(QStringLiteral("Nombre"))), platform::CLng(id));
        }
    } catch (const platform::VbError &error) {
        // The user's bars cannot be known: no state is offered.
        platform::ErrorState::set(error);
        // The failure may come halfway through the rows, so states already added are removed too.
        cboEstados->clear();
        cboEstados->addItem(Seleccionar, SinEstado);
    }
    cboEstados->setCurrentIndex(0);
}

QString EstadosComprobante::TextoSeleccionado() const {
    return cboEstados->currentIndex() < 0 ? QString() : cboEstados->currentText();
}

QString EstadosComprobante::GetSQL(QString &strPrefijoTabla, const QString &strNombreCampo) const {
    // The prefix is expected without its dot: " c " becomes "c." in the caller's own variable,
    // even when no state is chosen. With field "IdEstado" and state 3 the result is " AND
    // c.IdEstado = 3".
    if (!strPrefijoTabla.trimmed().isEmpty()) strPrefijoTabla = strPrefijoTabla.trimmed() + QLatin1Char('.');
    if (cboEstados->currentIndex() <= 0) return Tautologia;
    return QStringLiteral(" AND ") + strPrefijoTabla + strNombreCampo + QStringLiteral(" = ") +
           consultas::numero(cboEstados->currentData().toInt());
}

std::int32_t EstadosComprobante::idEstado() const {
    if (cboEstados->currentIndex() <= 0) return SinEstado;
    return cboEstados->currentData().toInt();
}

void EstadosComprobante::SetidEstado(std::int32_t value) {
    // 0 is mapped to position 0 without a search, since the first item of the general list does
    // not carry 0. An absent id gives -1, which the next line raises to 0.
    const int posicion = value == SinEstado ? 0 : ListasMaestras::PosicionDe(cboEstados, value);
    cboEstados->setCurrentIndex(std::max(posicion, 0));
}

void EstadosComprobante::SetBackColor(const QColor &value) {
    selectors::PintarFondo(this, value);
    selectors::PintarFondo(Frame1, value);
}

void EstadosComprobante::SetcboIndex(int value) {
    // -1 is accepted and deselects: the text is then empty, while idEstado and GetSQL answer as
    // for the first item.
    if (value < -1 || value >= cboEstados->count())
        throw platform::VbError(ValorNoValido, QStringLiteral("Valor de propiedad no válido"));
    cboEstados->setCurrentIndex(value);
}
