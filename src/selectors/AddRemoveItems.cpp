/*
 * Keeps an on-screen list of the master rows linked to one owner, built from table and column
 * names the host supplies. OpenDB lays out the columns, ShowRows fills them through the relation
 * table, and Agregar and Quitar change the list in memory only. Names pass through NombreSql, and
 * one it refuses makes the statement builder return nothing, so the caller stops before querying.
 * Rows from ShowRows and Agregar both go through AgregarFila, whose hidden key on column 0 keeps
 * an id from being listed twice. The names must be set before OpenDB, and OpenDB must run before
 * rows can be shown in their columns.
 */
#include "selectors/AddRemoveItems.h"

#include "common/ConsultasComunes.h"
#include "controls/Twips.h"
#include "controls/basVornCommon.h"
#include "data/basMySQL.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "selectors/NombresSql.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"

#include <QHeaderView>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

using controls::APixeles;
using selectors::NombreSql;

namespace {

constexpr int RolId = Qt::UserRole;
constexpr long SubindiceFueraDeIntervalo = 9;

// The key of a listed row: its id and "i", so that no key is purely numeric.
QString Clave(const QString &id) {
    return id + QLatin1Char('i');
}

// A value written into SQL as it converts to text: a number as it stands, anything else quoted.
QString ValorSql(const QVariant &valor) {
    // An empty or mixed text fails the conversion and so goes quoted; " 12 " converts and is
    // written as 12.
    bool numero = false;
    valor.toString().toDouble(&numero);
    return numero ? valor.toString().trimmed() : platform::db::SqlQuote::text(valor.toString());
}

// A statement as the database in use reads it: bracketed names become the MySQL ones.
QString Traducida(QString sql) {
    return basMySQL::ConvertirSQL(sql, mMainTramvale::Sesion().TipoBase);
}

// The texts of the current row, a Null as empty text.
QStringList ValoresFila(platform::db::Recordset &rs) {
    QStringList valores;
    for (int c = 0; c < rs.fieldCount(); ++c) {
        const QVariant valor = rs.field(c).value();
        valores << (valor.isNull() ? QString() : platform::CStr(valor));
    }
    return valores;
}

}  // namespace

AddRemoveItems::AddRemoveItems(QWidget *parent)
    : QWidget(parent),
      cmdImpuestosInternos{new QToolButton(this), new QToolButton(this)},
      lvwList(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("AddRemoveItems"));
    lvwList->setObjectName(QStringLiteral("lvwList"));
    const QStyle::StandardPixmap iconos[] = {QStyle::SP_FileDialogNewFolder, QStyle::SP_TrashIcon};
    const char *ayudas[] = {"Agregar", "Quitar"};
    // Index 0 puts the add button at 360 twips and index 1 the remove button at 360 + 360 = 720,
    // the same indexes the clicks are connected by.
    for (int i = 0; i < 2; ++i) {
        QToolButton *boton = cmdImpuestosInternos[i];
        boton->setObjectName(QStringLiteral("cmdImpuestosInternos_%1").arg(i));
        boton->setGeometry(0, APixeles(360 + 360 * i), APixeles(300), APixeles(300));
        boton->setIcon(style()->standardIcon(iconos[i]));
        boton->setToolTip(QString::fromLatin1(ayudas[i]));
    }
    connect(cmdImpuestosInternos[0], &QToolButton::clicked, this, &AddRemoveItems::Agregar);
    connect(cmdImpuestosInternos[1], &QToolButton::clicked, this, &AddRemoveItems::Quitar);
    lvwList->setGeometry(APixeles(360), 0, APixeles(4335), APixeles(1455));
    lvwList->setRootIsDecorated(false);
    lvwList->setColumnCount(0);
    resize(APixeles(4695), APixeles(1455));
}

QStringList AddRemoveItems::Columnas() const {
    QStringList columnas;
    // Spaces around the commas are dropped; an empty FieldsNames still yields one empty name, not
    // an empty list.
    for (const QString &nombre : m_fieldsNames.split(QLatin1Char(','))) columnas << nombre.trimmed();
    return columnas;
}

std::optional<QString> AddRemoveItems::ListaColumnas() const {
    QStringList nombres;
    for (const QString &columna : Columnas()) {
        const auto nombre = NombreSql(columna);
        // One refused name voids the whole list, since a shortened SELECT would shift the texts
        // under the wrong headers.
        if (!nombre) return std::nullopt;
        nombres << *nombre;
    }
    return nombres.join(QStringLiteral(", "));
}

void AddRemoveItems::OpenDB() {
    const QStringList nombres = m_fieldsNames.split(QLatin1Char(','));
    const QStringList anchos = m_fieldsWidths.split(QLatin1Char(','));
    // Emptied before the widths are checked, so a failed call leaves neither rows nor columns.
    // Widths beyond the number of names are ignored.
    lvwList->clear();
    lvwList->setColumnCount(0);
    if (anchos.size() < nombres.size())
        throw platform::VbError(SubindiceFueraDeIntervalo,
                                QStringLiteral("El subíndice está fuera del intervalo"));
    lvwList->setColumnCount(int(nombres.size()));
    lvwList->setHeaderLabels(nombres);
    for (int i = 0; i < nombres.size(); ++i) lvwList->setColumnWidth(i, APixeles(platform::Val(anchos[i])));
}

// One id name serves both sides of the IN, so the master and relation tables must call that column
// the same. With table A, id Id, relation R and owner column D set to 7, it reads the rows of A
// whose Id appears in the rows of R where D = 7.
std::optional<QString> AddRemoveItems::SentenciaRelacionados() const {
    const auto columnas = ListaColumnas();
    const auto tabla = NombreSql(m_table), id = NombreSql(m_idField), relacion = NombreSql(m_tableRelation),
               dueno = NombreSql(m_tableRelationIdField);
    if (!columnas || !tabla || !id || !relacion || !dueno) return std::nullopt;
    return QStringLiteral("SELECT ") + *columnas + QStringLiteral(" FROM ") + *tabla +
           QStringLiteral(" WHERE ") + *id + QStringLiteral(" IN (SELECT ") + *id + QStringLiteral(" FROM ") +
           *relacion + QStringLiteral(" WHERE ") + *dueno + QStringLiteral(" = ") +
           ValorSql(m_tableRelationIdValue) + QLatin1Char(')');
}

std::optional<QString> AddRemoveItems::SentenciaBusqueda() const {
    const auto columnas = ListaColumnas();
    const auto tabla = NombreSql(m_table);
    // IdField and Order are checked although the statement leaves them out, because Agregar hands
    // both to the lookup dialog. The condition travels to the dialog separately, hence no WHERE
    // here.
    if (!columnas || !tabla || !NombreSql(m_idField) || !NombreSql(m_order)) return std::nullopt;
    return QStringLiteral("SELECT ") + *columnas + QStringLiteral(" FROM ") + *tabla;
}

std::optional<QString> AddRemoveItems::SentenciaFila(const QString &id) const {
    const auto columnas = ListaColumnas();
    const auto tabla = NombreSql(m_table), columnaId = NombreSql(m_idField);
    if (!columnas || !tabla || !columnaId) return std::nullopt;
    return QStringLiteral("SELECT ") + *columnas + QStringLiteral(" FROM ") + *tabla +
           QStringLiteral(" WHERE ") + *columnaId + QStringLiteral(" = ") + ValorSql(id);
}

// Id 12 is compared as "12i". The first row with a key wins, and a repeat is dropped without
// refreshing the texts already shown. The list owns the new item.
void AddRemoveItems::AgregarFila(const QString &id, const QStringList &valores) {
    const QString clave = Clave(id);
    for (int i = 0; i < lvwList->topLevelItemCount(); ++i)
        if (lvwList->topLevelItem(i)->data(0, RolId).toString() == clave) return;
    auto *fila = new QTreeWidgetItem(lvwList, valores);
    fila->setData(0, RolId, clave);
}

// Without FieldsNames the list stays untouched, but a refused name leaves it empty because
// clearing comes first. Query errors are not caught here and reach the caller, unlike in Agregar.
void AddRemoveItems::ShowRows() {
    if (m_fieldsNames.isEmpty()) return;
    lvwList->clear();
    const auto sentencia = SentenciaRelacionados();
    if (!sentencia) return;
    consultas::Consulta filas(Traducida(*sentencia));
    platform::db::Recordset &rs = filas.rs();
    for (; !rs.EOF_(); rs.moveNext()) {
        const QStringList valores = ValoresFila(rs);
        // The first column read serves as the id, so with another column in front duplicates would
        // be judged by the wrong value.
        AgregarFila(valores.value(0), valores);
    }
}

void AddRemoveItems::Agregar() {
    try {
        const auto sentencia = SentenciaBusqueda();
        if (!sentencia) return;
        // An empty Where becomes 1=1 so that the AND before the company filter has a left side.
        const QString condicion = (m_where.isEmpty() ? QStringLiteral(" 1=1 ") : m_where) +
                                  QStringLiteral(" AND ") + mMainTramvale::Sesion().FiltroEmpresa;
        const QString id = basVornCommon::AbrirBusqueda(Traducida(*sentencia), Traducida(condicion),
                                                        m_idField, m_order, m_order);
        if (id.isEmpty()) return;
        // The optional is used unchecked because SentenciaBusqueda has already accepted the
        // columns, table and id name this statement needs.
        consultas::Consulta fila(Traducida(*SentenciaFila(id)));
        if (fila.vacia()) return;
        // The key comes from the dialog's id, so a row loaded by ShowRows is recognised only if
        // its first column has the same text.
        AgregarFila(id, ValoresFila(fila.rs()));
    } catch (const platform::VbError &) {
        // The button passes over what fails: the list stays as it was.
    }
    // Reached after a row was handled or an error caught; the early returns above leave the error
    // state as it stands.
    platform::ErrorState::clear();
}

void AddRemoveItems::Quitar() {
    QTreeWidgetItem *fila = lvwList->currentItem();
    if (!fila) return;
    // Deleting a QTreeWidgetItem also takes it out of its tree, so no separate removal is needed.
    if (mMainTramvale::MsgBoxTraducido(
            QStringLiteral("¿Desea quitar ") + fila->text(0) + QStringLiteral(" registro de la lista?"),
            platform::MsgStyle::YesNo | platform::MsgStyle::Question) == platform::MsgAnswer::Yes)
        delete fila;
}

// Reads the texts in list order without the hidden keys. Each row gets one entry per list column,
// so before OpenDB the rows would come out with no entries.
std::vector<QStringList> AddRemoveItems::FillArray() const {
    std::vector<QStringList> filas;
    for (int r = 0; r < lvwList->topLevelItemCount(); ++r) {
        QStringList columnas;
        for (int c = 0; c < lvwList->columnCount(); ++c) columnas << lvwList->topLevelItem(r)->text(c);
        filas.push_back(columnas);
    }
    return filas;
}

std::int32_t AddRemoveItems::RowCount() const {
    return lvwList->topLevelItemCount();
}

std::int32_t AddRemoveItems::ColumnCount() const {
    return lvwList->columnCount();
}

// Drops the rows only; the columns and headers set by OpenDB stay.
void AddRemoveItems::Clear() {
    lvwList->clear();
}
