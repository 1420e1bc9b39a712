/*
 * Shows the rows of one caller-supplied SQL statement in a grid and hands one value of the chosen
 * row back through the session's search slots. The constructor builds the widgets and loads the
 * request; after that, each search or new ordering composes a statement, opens it with Abrir and
 * rebinds the grid with Enlazar. The recordset's cursor decides which row is current: clicks,
 * finds and Home/End move it, MostrarFila copies it to the grid's selection, and Elegir reads the
 * return value from it.
 */
#include "controls/frmBuscar.h"

#include "common/basFuncionesCompartidas.h"
#include "common/basVornCommonTraduccion.h"
#include "controls/TeclasVb.h"
#include "controls/Twips.h"
#include "data/ConexionPrincipal.h"
#include "data/basFuncionesCompartidasValores.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlLike.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Slot 9 must hold exactly this text, capitals included, for Cargar to limit the rows to the
// session's current company and branch.
const QString Sentencia = QStringLiteral("EmpresaSucursal");

// The message comes from the exception, so clearing the shared error record first loses nothing
// and leaves no stale error for later code.
void MostrarError(const platform::VbError &error) {
    platform::ErrorState::clear();
    mMainTramvale::MsgBoxTraducido(error.description(), platform::MsgStyle::Exclamation, QString());
}

}  // namespace

// Cargar runs at the end of construction, so the caller must fill the session's slots before
// creating the dialog; when the constructor returns, the first statement has already been tried.
frmBuscar::frmBuscar(QWidget *parent)
    : QDialog(parent),
      grdDataGrid(new QTableView(this)),
      lblBuscar(new QLabel(QStringLiteral("&Buscar:"), this)),
      txtBuscar(new QLineEdit(this)),
      cmdBuscarSiguiente(new QPushButton(QStringLiteral("Buscar Siguiente >"), this)),
      Label1(new QLabel(QStringLiteral("Haga 'click' sobre el encabezado de la columna que desea ordenar"),
                        this)),
      Image1(new QLabel(this)),
      lblFind(new QLabel(this)),
      m_rs(std::make_unique<platform::db::Recordset>()) {
    setObjectName(QStringLiteral("frmBuscar"));
    setWindowTitle(QStringLiteral("Buscar"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    lblBuscar->setObjectName(QStringLiteral("lblBuscar"));
    txtBuscar->setObjectName(QStringLiteral("txtBuscar"));
    cmdBuscarSiguiente->setObjectName(QStringLiteral("cmdBuscarSiguiente"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Image1->setObjectName(QStringLiteral("Image1"));
    lblFind->setObjectName(QStringLiteral("lblFind"));
    lblFind->hide();
    lblBuscar->setBuddy(txtBuscar);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(24, 24));
    // A push button in a QDialog is auto-default, so Enter could press it; with that off, Enter is
    // left to the event filter.
    cmdBuscarSiguiente->setAutoDefault(false);

    grdDataGrid->setModel(&m_modelo);
    grdDataGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDataGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDataGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDataGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The user cannot drag the column borders; widths set by code still apply.
    grdDataGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdDataGrid->horizontalHeader()->setSectionsClickable(true);
    grdDataGrid->verticalHeader()->setDefaultSectionSize(20);
    // The filter sees the grid's keys before QTableView does. Otherwise the view's own Home, End
    // and type-to-find would move its selection and leave the recordset behind.
    grdDataGrid->installEventFilter(this);
    txtBuscar->installEventFilter(this);

    auto *columna = new QVBoxLayout(this);
    columna->addWidget(grdDataGrid, 1);
    auto *busqueda = new QHBoxLayout;
    busqueda->addWidget(lblBuscar);
    busqueda->addWidget(txtBuscar, 1);
    busqueda->addWidget(cmdBuscarSiguiente);
    columna->addLayout(busqueda);
    auto *pie = new QHBoxLayout;
    pie->addWidget(Image1);
    pie->addWidget(Label1, 1);
    columna->addLayout(pie);
    resize(controls::APixeles(7400), controls::APixeles(5400));

    connect(grdDataGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmBuscar::ClickEncabezado);
    // A double click emits clicked for its first press and release, so the recordset already
    // stands on that row when Elegir reads it.
    connect(grdDataGrid, &QTableView::doubleClicked, this, [this] { Elegir(); });
    connect(cmdBuscarSiguiente, &QPushButton::clicked, this, &frmBuscar::BuscarSiguiente);
    // View rows count from 0 and recordset positions from 1: a click on row 4 sets position 5.
    // Without this, Elegir would return the value of the row that was current before.
    connect(grdDataGrid, &QTableView::clicked, this, [this](const QModelIndex &i) {
        if (m_modelo.rowCount() > 0) m_rs->setAbsolutePosition(i.row() + 1);
    });
    Cargar();
}

// Empties the model while the recordset still exists: m_rs is declared after m_modelo and is
// therefore destroyed before it.
frmBuscar::~frmBuscar() {
    m_modelo.VaciarFilas();
}

// Takes the request out of the session, opens the first statement and sets the grid up. When the
// open fails, the steps that need rows are skipped, but centring, translation and the cursor's
// restoration still happen.
void frmBuscar::Cargar() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto &parametros = mMainTramvale::Sesion().ParametrosBusqueda;
    if (!parametros[10].isEmpty()) setWindowTitle(parametros[10]);
    m_sql = parametros[0];
    m_campoRetorno = parametros[1];
    m_buscarSi = parametros[2];
    const QString orden = parametros[3];
    m_condicion = parametros[5];
    m_columnasVisibles = static_cast<int>(platform::Round(platform::Val(parametros[7])));
    const bool empresaSucursal = parametros[9] == Sentencia;
    // Everything needed was copied above, so the slots are emptied and the next lookup inherits
    // nothing. Slot 0 also carries the result, and clearing it here makes closing without a choice
    // return an empty text. Slot 8 is left as it was.
    for (int i = 0; i <= 9; ++i)
        if (i != 8) parametros[static_cast<size_t>(i)].clear();

    if (empresaSucursal) {
        auto &sesion = mMainTramvale::Sesion();
        // The joining AND is added only after an existing condition. With "Activo = 1", company 2
        // and branch 5 the result is "Activo = 1 AND Empresa = 2 AND Sucursal = 5"; with no
        // condition it starts at "Empresa = 2".
        if (!m_condicion.isEmpty()) m_condicion += QStringLiteral(" AND ");
        m_condicion += QStringLiteral("Empresa = ") + QString::number(sesion.EmpresaActual) +
                       QStringLiteral(" AND Sucursal = ") + QString::number(sesion.SucursalActual);
    }
    // Ordenar reads the column from this member, so the requested first ordering has to be stored
    // before the statement is composed.
    m_columnaBusqueda = orden;
    if (Abrir(ConCondicion(m_condicion) + QStringLiteral(" ") + Ordenar())) {
        Enlazar();
        // With 3 visible columns, indexes 0 to 2 stay and those from 3 on are hidden; zero or less
        // leaves all of them shown. Hidden columns remain in the model and can still supply the
        // return value.
        if (m_columnasVisibles > 0)
            for (int c = 0; c < m_modelo.columnCount(); ++c)
                grdDataGrid->setColumnHidden(c, c >= m_columnasVisibles);
        if (m_modelo.columnCount() > 0) {
            // From here on, finding and ordering use the last column of the result, hidden or not.
            // The rows on screen keep their first ordering until another search or a header click.
            m_columnaBusqueda = m_modelo.Columnas().back().nombre;
            lblBuscar->setText(QStringLiteral("Buscar en ") + m_columnaBusqueda);
        }
    }
    if (const QScreen *pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    basVornCommon::TraducirFormulario(this);
    QApplication::restoreOverrideCursor();
}

// The statement with a condition: joined with AND when the statement has its own WHERE.
QString frmBuscar::ConCondicion(const QString &condicion) const {
    if (condicion.isEmpty()) return m_sql;
    // The match is case-sensitive, so the statement has to write WHERE in capitals. The condition
    // goes at the very end, so the statement must not carry an ORDER BY of its own.
    const bool tieneWhere = m_sql.contains(QStringLiteral("WHERE"));
    return m_sql + (tieneWhere ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + condicion;
}

// Without a column there is nothing to order by, and " ORDER BY " alone would not run.
QString frmBuscar::Ordenar() const {
    return m_columnaBusqueda.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + m_columnaBusqueda;
}

// Remembers the statement even if it fails, and reports the failure itself, so callers only have
// to stop on false. The model is emptied before the recordset under it is closed.
bool frmBuscar::Abrir(const QString &sql) {
    m_abierta = sql;
    m_modelo.VaciarFilas();
    try {
        if (m_rs->isOpen()) m_rs->close();
        m_rs->open(sql, data::ConexionPrincipalAbierta());
        return true;
    } catch (const platform::VbError &error) {
        MostrarError(error);
        return false;
    }
}

// Loads the open recordset into the grid. Only the first two columns get a width of their own; the
// rest keep the header's default.
void frmBuscar::Enlazar() {
    m_modelo.Cargar(*m_rs);
    for (int c = 0; c < m_modelo.columnCount(); ++c) {
        if (c == 0) grdDataGrid->setColumnWidth(c, controls::APixeles(2000));
        if (c == 1) grdDataGrid->setColumnWidth(c, controls::APixeles(4650));
    }
    MostrarFila();
}

// Turns the 1-based recordset position into a grid row, so position 1 is row 0. An empty recordset
// or a find that ran past the end gives -1.
int frmBuscar::FilaActual() const {
    if (!m_rs->isOpen() || m_rs->BOF() || m_rs->EOF_()) return -1;
    return static_cast<int>(m_rs->absolutePosition()) - 1;
}

// Makes the grid follow the recordset. Selecting by code does not emit clicked, so the recordset
// is not moved in return.
void frmBuscar::MostrarFila() {
    const int fila = FilaActual();
    if (fila < 0) {
        grdDataGrid->clearSelection();
        return;
    }
    grdDataGrid->selectRow(fila);
    grdDataGrid->setCurrentIndex(m_modelo.index(fila, 0));
}

// Filters by reopening the statement with a condition on the first two columns. An empty slot 2
// turns this off.
void frmBuscar::Buscar() {
    if (m_buscarSi.isEmpty()) return;
    const QString texto =
        basFuncionesCompartidas::ReemplazarCaracteresInvalidos(txtBuscar->text().trimmed(), "_");
    txtBuscar->setText(texto);
    QString sql;
    // An empty text goes back to the whole list under the caller's condition. So does a result
    // with fewer than two columns, because the filter below reads columns 0 and 1.
    if (texto.isEmpty() || m_modelo.columnCount() < 2) {
        sql = ConCondicion(m_condicion) + Ordenar();
    } else {
        const auto &columnas = m_modelo.Columnas();
        // A typed backslash is found as itself on either database.
        const QString patron = platform::db::SqlLike::pattern(
            QLatin1Char('%') + texto + QLatin1Char('%'),
            mMainTramvale::Sesion().EsMySQL() ? platform::db::Dialect::MySql : platform::db::Dialect::Jet);
        // The parentheses keep the OR together: in "A AND B OR C" a row matching only C would get
        // past the caller's condition A.
        const QString coincide = QStringLiteral(" (") + columnas[0].nombre + QStringLiteral(" LIKE ") +
                                 patron + QStringLiteral(" OR ") + columnas[1].nombre +
                                 QStringLiteral(" LIKE ") + patron + QStringLiteral(") ");
        const QString condicion =
            m_condicion.isEmpty() ? coincide : m_condicion + QStringLiteral(" AND ") + coincide;
        sql = ConCondicion(condicion) + Ordenar();
    }
    if (!Abrir(sql)) return;
    Enlazar();
    if (grdDataGrid->isVisible() && grdDataGrid->isEnabled()) grdDataGrid->setFocus();
}

// Ordering is done by running the search again with the new column, so the text filter stays in
// force. With slot 2 empty, only the find column and its label change.
void frmBuscar::ClickEncabezado(int columna) {
    if (columna < 0 || columna >= m_modelo.columnCount()) return;
    m_columnaBusqueda = m_modelo.Columnas()[static_cast<size_t>(columna)].nombre;
    lblBuscar->setText(QStringLiteral("Buscar en ") + m_columnaBusqueda);
    Buscar();
}

// Finds forward the first row whose find column begins with the search text. A text with an
// apostrophe matches no row.
void frmBuscar::BuscarDesdeFila(bool desdeElPrimero) {
    // BOF and EOF together mean there are no rows, and moving in an empty recordset would raise an
    // error.
    if (!m_rs->isOpen() || (m_rs->BOF() && m_rs->EOF_())) return;
    const QString texto = txtBuscar->text();
    try {
        if (desdeElPrimero) {
            m_rs->moveFirst();
        } else if (m_rs->EOF_()) {
            m_rs->moveFirst();
        } else {
            // Steps off the current row first, or the find would stop again on the match already
            // shown. Standing past the end, the branch above starts over from the first row.
            m_rs->moveNext();
            if (m_rs->EOF_()) return;
        }
        // An apostrophe would close the quoted text of the criterion. Moving past the last row
        // gives the same EOF state as a find without a match, so callers need only one test.
        if (texto.contains(QLatin1Char('\''))) {
            m_rs->moveLast();
            m_rs->moveNext();
        } else {
            m_rs->find(m_columnaBusqueda + QStringLiteral(" LIKE '*") + texto + QStringLiteral("%'"));
        }
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();
    }
}

// EOF after the find means no further match. MostrarFila then clears the selection, and the next
// press begins again at the first row.
void frmBuscar::BuscarSiguiente() {
    if (txtBuscar->text().isEmpty()) return;
    BuscarDesdeFila(false);
    if (m_rs->isOpen() && m_rs->EOF_())
        mMainTramvale::MsgBoxTraducido(FinDeBusqueda, platform::MsgStyle::Information, QString());
    MostrarFila();
    if (grdDataGrid->isVisible() && grdDataGrid->isEnabled()) grdDataGrid->setFocus();
}

// Types into the search text while the focus stays in the grid. Each change searches again from
// the first row, so "a" then "b" looks for "ab" over the whole list; a text emptied by Backspace
// leaves the selection alone.
void frmBuscar::TeclaEnGrilla(int KeyAscii) {
    if (KeyAscii == controls::TeclasVb::Enter) {
        Elegir();
        return;
    }
    QString texto = txtBuscar->text();
    if (KeyAscii == controls::TeclasVb::Back) {
        if (!texto.isEmpty()) texto.chop(1);
    } else {
        texto += QChar(KeyAscii);
    }
    txtBuscar->setText(texto);
    if (!texto.isEmpty()) {
        BuscarDesdeFila(true);
        MostrarFila();
    }
}

// Moves the recordset first and lets the grid follow, as Fin does, so that Elegir reads the row
// the user sees.
void frmBuscar::Inicio() {
    if (m_rs->isOpen() && !(m_rs->BOF() && m_rs->EOF_())) m_rs->moveFirst();
    MostrarFila();
}

void frmBuscar::Fin() {
    if (m_rs->isOpen() && !(m_rs->BOF() && m_rs->EOF_())) m_rs->moveLast();
    MostrarFila();
}

// Without a current row the dialog is still accepted, with an empty value. A return column that
// cannot be read shows its error and keeps the window open, with slot 0 untouched.
void frmBuscar::Elegir() {
    QString valor;
    if (FilaActual() >= 0) {
        try {
            valor = basFuncionesCompartidas::NullDefault(m_rs->value(m_campoRetorno), QString());
        } catch (const platform::VbError &error) {
            MostrarError(error);
            return;
        }
    }
    mMainTramvale::Sesion().ParametrosBusqueda[0] = valor;
    accept();
}

// Esc and the close box leave without choosing: slot 0 stays empty.
void frmBuscar::reject() {
    QDialog::reject();
}

bool frmBuscar::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        if (tecla->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (watched == txtBuscar && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
            Buscar();
            return true;
        }
        if (watched == grdDataGrid) {
            if (tecla->key() == Qt::Key_Home) {
                Inicio();
                return true;
            }
            if (tecla->key() == Qt::Key_End) {
                Fin();
                return true;
            }
            if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
                TeclaEnGrilla(controls::TeclasVb::Enter);
                return true;
            }
            if (tecla->key() == Qt::Key_Backspace) {
                TeclaEnGrilla(controls::TeclasVb::Back);
                return true;
            }
            // Keys such as Tab carry a text that is not printable; those go on to the grid's
            // normal handling instead of into the search text.
            if (!tecla->text().isEmpty() && tecla->text().at(0).isPrint()) {
                TeclaEnGrilla(tecla->text().at(0).unicode());
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusIn && watched == txtBuscar) {
        txtBuscar->selectAll();
    } else if (event->type() == QEvent::FocusOut && watched == txtBuscar) {
        txtBuscar->deselect();
    } else if (watched == grdDataGrid &&
               (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        grdDataGrid->setFrameShadow(event->type() == QEvent::FocusIn ? QFrame::Sunken : QFrame::Plain);
    }
    return QDialog::eventFilter(watched, event);
}
