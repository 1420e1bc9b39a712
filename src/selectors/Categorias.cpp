/*
 * Lets the user pick a voucher category and a sub-category by code and keeps the id of each. The
 * two kinds of row are told apart by IdReferencia: -1 marks a category, and a positive value is
 * the id of the category that a sub-category belongs to. Leaving a box looks its code up, and the
 * category found narrows the search of the second box. The category has to be validated first,
 * since ValidarCategoria empties the second box and forgets its id on every path.
 */
#include "selectors/Categorias.h"

#include "common/ConsultasComunes.h"
#include "common/basVornCommonTablas.h"
#include "controls/InputBox.h"
#include "platform/db/SqlQuote.h"
#include "session/mMainTramvaleIni.h"

#include <QGroupBox>
#include <QToolButton>

using platform::db::SqlQuote::text;

namespace {

const QString Columnas = QStringLiteral("SELECT Codigo, Descripcion FROM CategoriasFacturas WHERE ");
const QString DeCategorias = QStringLiteral("IdReferencia = -1");
const QString DeSubCategorias = QStringLiteral("IdReferencia > 0");

// The id of the company's row with that code among the rows of the condition.
std::int32_t IdPorCodigo(const QString &codigo, const QString &condicion) {
    return basVornCommon::ObtenerId(
        QStringLiteral("CategoriasFacturas"), QStringLiteral("IdCategoria"),
        QStringLiteral("Codigo = ") + text(codigo) + QStringLiteral(" AND ") + condicion, -1, -99);
}

void Apuntar(InputBox *caja, const QString &sentencia) {
    caja->SetBrowseSQL(sentencia);
    caja->SetReturnField(QStringLiteral("Codigo"));
    caja->SetSearchField(QStringLiteral("Descripcion"));
}

}  // namespace

Categorias::Categorias(QWidget *parent)
    : MarcoBusqueda(parent, QSize(2550, 1065), QRect(0, -50, 2535, 1095)) {
    ibxCateg = CrearCaja(QStringLiteral("Categ."), QRect(120, 240, 1905, 315), 585);
    ibxSubcateg = CrearCaja(QStringLiteral("Sub Categ."), QRect(120, 600, 1905, 315), 915);
    cmdFindCateg = CrearBotonBuscar(ibxCateg, QPoint(2040, 270));
    cmdFindSubCateg = CrearBotonBuscar(ibxSubcateg, QPoint(2040, 630));
    ibxCateg->setObjectName(QStringLiteral("ibxCateg"));
    ibxSubcateg->setObjectName(QStringLiteral("ibxSubcateg"));
    cmdFindCateg->setObjectName(QStringLiteral("cmdFindCateg"));
    cmdFindSubCateg->setObjectName(QStringLiteral("cmdFindSubCateg"));
    // The statement a box hands over is not needed: the ids come from the codes.
    connect(ibxCateg, &InputBox::LostFocus, this, [this] { ValidarCategoria(); });
    connect(ibxSubcateg, &InputBox::LostFocus, this, [this] { ValidarSubCategoria(); });
    setFocusProxy(ibxCateg);
    // Needs both boxes to exist already, because it empties them and sets their searches.
    InitControl();
}

Categorias::~Categorias() {
    // Runs even when OpenDB was never called, so CerrarLista has to accept a list that was not
    // opened.
    CloseDB();
}

QString Categorias::CodigoCategoria() const {
    return ibxCateg->Text();
}

void Categorias::SetCodigoCategoria(const QString &CODIGO) {
    // Nothing here looks the code up: m_idCategoria follows when ValidarCategoria runs.
    ibxCateg->SetText(CODIGO);
}

QString Categorias::CodigoSubCategoria() const {
    return ibxSubcateg->Text();
}

void Categorias::SetCodigoSubCategoria(const QString &CODIGO) {
    ibxSubcateg->SetText(CODIGO);
}

void Categorias::PintarPartes(const QColor &color) {
    ibxCateg->SetBackColor(color);
    ibxSubcateg->SetBackColor(color);
}

void Categorias::InitControl() {
    ibxCateg->Vaciar();
    Apuntar(ibxCateg, Columnas + DeCategorias);
    ReiniciarSubCategoria();
    m_idCategoria = -1;
    // The value must be exactly S for the picker to show; a lower-case s hides it like any other
    // text.
    SetVisibleEnPantallaMarco(mMainTramvale::LeerIniServidor(QStringLiteral("UsaCategoriasFacturas"),
                                                             QString()) == QLatin1String("S"));
}

void Categorias::ReiniciarSubCategoria() {
    Apuntar(ibxSubcateg, Columnas + DeSubCategorias);
    ibxSubcateg->Vaciar();
    m_idSubCategoria = -1;
}

void Categorias::ValidarCategoria() {
    const QString codigo = ibxCateg->Text();
    if (codigo.trimmed().isEmpty()) {
        // A category taken back takes its sub-category with it.
        m_idCategoria = -1;
        ReiniciarSubCategoria();
        return;
    }
    m_idCategoria = IdPorCodigo(codigo, DeCategorias);
    // Covers -1, no such code, and 0, a failed lookup. Neither can narrow the second box, so it
    // goes back to offering the sub-categories of every category.
    if (m_idCategoria < 1) {
        ReiniciarSubCategoria();
        return;
    }
    // With category id 7 the second box searches IdReferencia = 7, ordered by description. The
    // sub-category typed before may belong to another category, so it is dropped, even when the
    // same category is validated again.
    Apuntar(ibxSubcateg, Columnas + QStringLiteral("IdReferencia = ") + consultas::numero(m_idCategoria) +
                             QStringLiteral(" ORDER BY Descripcion "));
    ibxSubcateg->Vaciar();
    m_idSubCategoria = -1;
}

// Uses m_idCategoria as it stands, whether ValidarCategoria found it or the host stored it with
// SetIdCategoria. With 7 the code must belong to a row whose IdReferencia is 7; with -1 or 0 it is
// looked for among all sub-categories.
void Categorias::ValidarSubCategoria() {
    const QString codigo = ibxSubcateg->Text();
    if (codigo.trimmed().isEmpty()) {
        m_idSubCategoria = -1;
        return;
    }
    // Only a sub-category of the chosen category; without one, any sub-category.
    m_idSubCategoria = IdPorCodigo(
        codigo, m_idCategoria >= 1 ? QStringLiteral("IdReferencia = ") + consultas::numero(m_idCategoria)
                                   : DeSubCategorias);
}

void Categorias::OpenDB() {
    AbrirListas(
        QStringLiteral("Leyendo Categorias. Aguarde, por favor..."),
        {{&m_categorias, QStringLiteral("SELECT * FROM CategoriasFacturas WHERE IdReferencia = -1")},
         {&m_subCategorias, QStringLiteral("SELECT * FROM CategoriasFacturas WHERE IdReferencia > 0")}});
}

void Categorias::CloseDB() {
    CerrarLista(m_categorias);
    CerrarLista(m_subCategorias);
}
