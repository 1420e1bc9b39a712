/*
 * Runs one shared modal lookup window over a statement read in pages: OpenSearch opens the list,
 * blocks while the window is up and returns the chosen value as text, empty when nothing was
 * chosen or the opening failed. Searching and sorting both go through Liberar, Abrir and Enlazar
 * in that order, because the model reads rows that m_filas owns. m_base holds the caller's
 * statement, and m_actual holds it with the conditions now in force. CloseSearch and reject settle
 * the result, and done resets the state that must not reach the next search.
 */
#include "controls/frmBuscar2.h"

#include "common/basExportarExcel.h"
#include "common/basGeneralFunctions.h"
#include "common/basVornCommonTraduccion.h"
#include "controls/BusquedaSql.h"
#include "controls/ControlActividad.h"
#include "controls/InstanciaCompartida.h"
#include "controls/TeclasVb.h"
#include "controls/Twips.h"
#include "platform/db/Connection.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/PageCacheLimit.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/HeldDialogs.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "session/mMainTramvaleIni.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <optional>

using controls::APixeles;
using controls::ATwips;
using mMainTramvale::MsgBoxTraducido;
namespace Tecla = controls::TeclasVb;

namespace {

constexpr int AnchoVentana = 9000;  // twips
constexpr long SegundosDeEspera = 15;
// A search reads every row of the list. Over a file larger than the cache each pass drops the
// pages before the next one comes back to them: kept, they would only grow the program by the cache.
constexpr int KibDePaginasEnBusqueda = 2048;

// Without a main connection every search fails quietly through the error record.
platform::db::Connection &ConexionPrincipal() {
    platform::db::Connection *conexion = mMainTramvale::Sesion().ConexionPrincipal.get();
    if (!conexion)
        throw platform::VbError(platform::db::ErrorCode::ObjectClosed,
                                QStringLiteral("No hay conexión con la base de datos."));
    return *conexion;
}

// Override cursors form a stack, so a single restore might only uncover another wait cursor.
void RestaurarPuntero() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

}  // namespace

// Builds the widgets once, without data. There is no layout: DimensionarGrilla and Reacomodar
// place everything again whenever the number of rows changes the grid's height.
frmBuscar2::frmBuscar2(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Busqueda"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    const int ancho = APixeles(AnchoVentana);

    picSearch = new QWidget(this);
    DataGrid = new QTableView(picSearch);
    DataGrid->setModel(&m_modelo);
    DataGrid->setFrameShape(QFrame::NoFrame);
    DataGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DataGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DataGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DataGrid->verticalHeader()->hide();
    DataGrid->horizontalHeader()->setSectionsClickable(true);
    connect(DataGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int columna) { OrdenarPorColumna(columna); });
    connect(DataGrid, &QTableView::doubleClicked, this, [this] { CloseSearch(); });

    chkBuscarPorTodo = new QCheckBox(QStringLiteral("[F6]  Buscar en todos las columnas"), this);
    chkBuscarPorTodo->setChecked(true);
    cmdExportarAExcel = new QPushButton(QStringLiteral("Exportar a Excel"), this);
    // Keeps Enter from pressing the export button; the event filter gives that key its meaning.
    cmdExportarAExcel->setAutoDefault(false);
    connect(cmdExportarAExcel, &QPushButton::clicked, this, [this] { ExportarAExcel(); });

    Picture1 = new QWidget(this);
    lblSearch = new QLabel(QStringLiteral("[F5] &Buscar :"), Picture1);
    txtSearch = new QLineEdit(Picture1);
    lblSearch->setBuddy(txtSearch);
    Picture1->resize(ancho, APixeles(500));
    lblSearch->setGeometry(APixeles(120), APixeles(100), APixeles(1300), APixeles(300));
    txtSearch->setGeometry(APixeles(1500), APixeles(80), ancho - APixeles(1700), APixeles(330));

    picSearch->move(0, 0);
    DataGrid->move(0, 0);
    resize(ancho, APixeles(5000));
    // findChildren also descends into picSearch and Picture1, so Escape, F5 and F6 work whichever
    // child has the focus. It must come after the widgets are created; the activity control, made
    // next, installs its own filters.
    for (QWidget *hijo : findChildren<QWidget *>()) hijo->installEventFilter(this);
    CrearActividades();
}

// Called by the constructor and by each Cargar: once the control exists it does nothing, and while
// Crear gives none it tries again. The other methods therefore test Actividades before using it.
void frmBuscar2::CrearActividades() {
    if (Actividades) return;
    Actividades = controls::ControlActividad::Crear(this);
    if (!Actividades) return;
    QWidget *control = Actividades->Control();
    // Stays hidden until DimensionarGrilla has placed it and applied the session's filter setting.
    control->hide();
    control->installEventFilter(this);
    for (QWidget *parte : control->findChildren<QWidget *>()) parte->installEventFilter(this);
}

frmBuscar2::~frmBuscar2() = default;

frmBuscar2 &frmBuscar2::Instancia() {
    return controls::InstanciaCompartida<frmBuscar2>();
}

// 64 bits, as the shared time stamp: a 32-bit count fails from 2038 and would make the wait endless.
qint64 frmBuscar2::TimeStamp(const QDateTime &pDate) {
    return basGeneralFunctions::TimeStamp(pDate);
}

// Tests the condition before anything else, so something already open returns at once without
// serving events. While waiting, events are served and the program keeps responding.
bool frmBuscar2::EsperarApertura(const std::function<bool()> &abierta) {
    const qint64 inicio = TimeStamp(platform::Clock::now());
    while (!abierta()) {
        // The limit itself still waits: starting at stamp 100, stamp 115 goes on and 116 gives up.
        if (TimeStamp(platform::Clock::now()) - inicio > SegundosDeEspera) return false;
        platform::serveEvents();
    }
    return true;
}

bool frmBuscar2::EsperarRecordset(const std::function<bool()> &abierta) {
    if (EsperarApertura(abierta)) return true;
    // The pointer is restored before the message, or the user would have to answer it under a wait
    // cursor.
    RestaurarPuntero();
    MsgBoxTraducido(
        QStringLiteral("Superó el tiempo estimado para") + QStringLiteral(" abrir una conexión de busqueda."),
        platform::MsgStyle::Exclamation, QString());
    return false;
}

// Replaces the current rows with a new paged query; an empty order gives a statement without ORDER
// BY. If there is no connection it throws after the old rows are gone, leaving the model empty and
// m_filas null.
void frmBuscar2::Abrir(const QString &cuerpo, const QString &orden,
                       const platform::db::PagedQuery::Narrowing &busqueda) {
    m_modelo.VaciarFilas();  // the grid reads the rows replaced here
    m_filas.reset();
    m_abierta = orden.isEmpty() ? cuerpo : cuerpo + " ORDER BY " + orden;
    // The readers serve also the whole list: find as you type reads it in key ranges at once.
    platform::db::PagedQuery::Narrowing lectura = busqueda;
    lectura.readers = &m_lectores;
    // Counted when the user scrolls past the first rows or asks for the last: a search shows its
    // first rows after one pass over the list.
    m_filas =
        std::make_unique<platform::db::PagedQuery>(ConexionPrincipal(), cuerpo, orden, 200, true, lectura);
}

// The model is emptied first so that it never refers to rows already destroyed.
void frmBuscar2::Liberar() {
    m_modelo.VaciarFilas();
    m_filas.reset();
}

QString frmBuscar2::OpenSearch(QString &SQL, QString &ReturnField, QString &LargeField, QString &OrderField,
                               QString &GroupBy, QString &FiltrarPor, bool DevolverSiHay1Solo) {
    platform::ErrorState::clear();
    // The one window serves one search at a time: a search asked from inside it (the activity
    // filter's own search) would take the rows of the search on screen.
    if (isVisible()) return QString();
    // Declared outside the try so that the limit, created below once a connection is known to
    // exist, lives until the return and also covers the searches made during exec.
    std::optional<platform::db::PageCacheLimit> paginas;
    try {
        Liberar();
        m_busqueda = {};
        // Conditions are appended to the end of this text and the order travels separately, so an
        // ORDER BY left in it would end up in the middle. The caller's own string is changed.
        SQL = BusquedaSql::CortarOrderBy(SQL);
        // Every early return below hands back this text, so it must not still hold the previous
        // choice.
        m_resultado.clear();
        // Kept apart from the statement because the conditions added later have to come before the
        // GROUP BY.
        if (!GroupBy.isEmpty()) m_agrupar = " GROUP BY " + GroupBy;
        m_consultaVacia = BusquedaSql::ConsultaInicialVacia(
            mMainTramvale::LeerIniServidor("TraerBusquedaClientesVacia", QString()), SQL);
        // A condition that is never true opens the list with its columns but no rows. Being joined
        // with AND, it needs a statement that already has a WHERE.
        const QString vacia = m_consultaVacia ? QStringLiteral(" AND 1=2 ") : QString();
        paginas.emplace(ConexionPrincipal(), KibDePaginasEnBusqueda,
                        platform::db::PageCacheLimit::When::FileLargerThanCache);
        Abrir(SQL + vacia + m_agrupar, OrderField + " ASC");
        if (!EsperarRecordset([this] { return m_filas != nullptr; })) return m_resultado;
        // A single row is returned without showing the window. A null in its return column is
        // raised as an error, which the catch below turns into an empty result. The model is not
        // bound yet, so freeing m_filas is enough.
        if (DevolverSiHay1Solo && m_filas->size() == 1) {
            const QVariant valor = m_filas->value(0, m_filas->column(ReturnField));
            if (valor.isNull()) throw platform::VbError(94, QStringLiteral("Uso no válido de Null"));
            m_filas.reset();
            return BusquedaSql::SinCaracteresInvalidos(RecordsetModel::Texto(valor));
        }
        // done clears the flag, so the settings are read again for each showing, though not twice
        // when an opening failed before the window appeared.
        if (!m_cargada) Cargar();
        m_returnField = ReturnField;
        m_largeField = LargeField;
        m_orderField = OrderField;
        Enlazar();
        // m_actual keeps the never-true condition, so sorting and exporting match the empty list
        // on screen. m_base leaves it out, so the user's first search reaches the real rows.
        m_actual = SQL + vacia;
        m_base = SQL;
        DimensionarColumnas();
        DimensionarGrilla(m_filas->size());
    } catch (const platform::VbError &error) {
        // The search opener's callers take an empty text for "nothing chosen"; the failure stays
        // readable in the error record.
        platform::ErrorState::set(error);
        Liberar();
        return m_resultado;
    }
    // The starting text and its search wait for showEvent, because EnfocarBusqueda ignores a text
    // box that is not yet visible.
    m_primeraPendiente = true;
    m_filtrarPor = FiltrarPor;
    exec();
    return m_resultado;
}

void frmBuscar2::Cargar() {
    if (QScreen *pantalla = QApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    // Each load starts from the window as designed; the object itself outlives its loads.
    setWindowTitle(QStringLiteral("Busqueda"));
    basVornCommon::TraducirFormulario(this);
    m_filtroActividad = mMainTramvale::Sesion().MostrarFiltroActividad;
    // Any value other than "C" counts as "P".
    m_clienteOProveedor =
        BusquedaClienteOProveedor == QLatin1String("C") ? QStringLiteral("C") : QStringLiteral("P");
    CrearActividades();
    if (Actividades) Actividades->SetClienteOProveedor(m_clienteOProveedor);
    const QString todas = mMainTramvale::LeerIniServidor("Buscar todas las columnas", QString());
    // A missing setting counts as checked; done writes the "S" or "N" read here.
    chkBuscarPorTodo->setChecked(todas.isEmpty() || todas == "S");
    QFont fuente = DataGrid->font();
    // The font has to be in place before DimensionarColumnas measures texts with it, which is why
    // OpenSearch loads before it sizes.
    fuente.setPointSize(BusquedaSql::TamanioFuente(mMainTramvale::LeerIniLocal("FuenteBusquedaABM", "8")));
    DataGrid->setFont(fuente);
    m_cargada = true;
}

// Makes the first row current, so Enter in the grid has something to choose and
// DimensionarColumnas a row to measure. An empty list has no current row.
void frmBuscar2::Enlazar() {
    m_modelo.Cargar(*m_filas);
    if (m_modelo.rowCount() > 0) DataGrid->setCurrentIndex(m_modelo.index(0, 0));
}

void frmBuscar2::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (m_primeraPendiente) PrimeraVista();
}

// Drops the flag first, so a later show event cannot repeat the starting search.
void frmBuscar2::PrimeraVista() {
    m_primeraPendiente = false;
    txtSearch->setText(m_filtrarPor);
    // The search is skipped only when the list was opened empty on purpose and there is no
    // starting text: an empty search would load the whole of m_base.
    if (!(m_consultaVacia && m_filtrarPor.trimmed().isEmpty())) Buscar();
    EnfocarBusqueda();
}

void frmBuscar2::EnfocarBusqueda() {
    if (!txtSearch->isEnabled() || !txtSearch->isVisible()) return;
    txtSearch->setFocus();
    txtSearch->selectAll();
}

// Builds each search from m_base, not from the previous one, so conditions replace each other
// instead of piling up. An error is shown and the window stays open.
void frmBuscar2::Buscar() {
    try {
        const QString buscado = BusquedaSql::SinCaracteresInvalidos(txtSearch->text().trimmed());
        const platform::db::Dialect dialecto = ConexionPrincipal().dialect();
        const QString condicion =
            chkBuscarPorTodo->isChecked()
                ? BusquedaSql::CondicionTodasLasColumnas(m_modelo.Columnas(), buscado, dialecto)
                : BusquedaSql::CondicionUnaColumna(m_orderField, buscado, dialecto);
        QString sql =
            buscado.isEmpty() ? m_base : BusquedaSql::UnirCondicion(m_base, condicion, Qt::CaseSensitive);
        const QString actividad = Actividades ? Actividades->Text() : QString();
        const QString codigoActividad = BusquedaSql::NumeroSql(actividad);
        // The activity counts only when the session shows that filter and its text yields a
        // number; code 12 adds " AND Clientes.IdActividad=12". The statement must already have a
        // WHERE and name Clientes.
        const bool porActividad = m_filtroActividad && !actividad.isEmpty() && !codigoActividad.isEmpty();
        if (porActividad) sql += " AND Clientes.IdActividad=" + codigoActividad;
        Liberar();
        if (!m_orderField.isEmpty()) {
            const bool nombresLocales = mMainTramvale::LeerIniServidor("IdIdioma", "1").trimmed() == "2";
            if (nombresLocales) sql = BusquedaSql::CambiarNombresColumnas(sql);
            // The list the text narrows, when the search is its one condition over the columns shown.
            m_busqueda = {};
            // Any of these cases would make the statement differ from m_base plus the one
            // condition, and the narrowing would then describe another list. An empty last field
            // stands for all columns; otherwise it names the only column searched. The member is
            // kept so that sorting by a header can pass it again.
            if (!buscado.isEmpty() && !porActividad && !nombresLocales && m_agrupar.isEmpty() &&
                BusquedaSql::CondicionAcotaTodo(m_base))
                m_busqueda = {m_base, condicion, &m_lectores,
                              chkBuscarPorTodo->isChecked() ? QString() : m_orderField};
            Abrir(sql + m_agrupar, m_orderField, m_busqueda);
        } else {
            m_busqueda = {};
            Abrir(sql + m_agrupar, QString());
        }
        // Set only after Abrir succeeds, so after a failure sorting and exporting still work from
        // the last statement that opened. The grouping is left out because each use adds it.
        m_actual = sql;
        Enlazar();
        DimensionarColumnas();
        DimensionarGrilla(m_filas->size());
        // Moves on to the grid so that the arrows and Enter can choose a row. With no rows the
        // grid is hidden, and the focus stays in the text box for another try.
        if (DataGrid->isVisible() && DataGrid->isEnabled()) DataGrid->setFocus();
    } catch (const platform::VbError &error) {
        MsgBoxTraducido(error.description(), platform::MsgStyle::Exclamation, QString());
    }
}

// Moves the current row to the first match without opening a new statement; that happens only on
// Enter. A blank text leaves the row where it is.
void frmBuscar2::BuscarMientrasEscribe() {
    const QString texto = txtSearch->text();
    if (texto.trimmed().isEmpty()) return;
    // The match may lie beyond the rows counted so far.
    m_modelo.ContarTodas();
    const int fila = m_modelo.PrimeraCoincidencia(texto);
    // Without a match no row stays current, so choosing then reports a missing record instead of
    // returning a row that does not fit the text.
    if (fila >= 0)
        DataGrid->setCurrentIndex(m_modelo.index(fila, 0));
    else
        DataGrid->setCurrentIndex(QModelIndex());
}

// Reopens the current statement with another order, keeping its conditions and grouping. The
// number of rows does not change, so only the columns are sized again.
void frmBuscar2::OrdenarPorColumna(int columna) {
    if (columna < 0 || columna >= m_modelo.columnCount()) return;
    try {
        const QString campo = m_modelo.Columnas()[columna].nombre;
        const QString direccion = BusquedaSql::DireccionOrden(m_direccion, m_ultimaColumna, campo);
        Liberar();
        Abrir(m_actual + m_agrupar, campo + " " + direccion, m_busqueda);
        Enlazar();
        // The column and direction are remembered only once the list has opened, so a failed click
        // does not influence the next direction.
        m_ultimaColumna = campo;
        m_direccion = direccion;
        DimensionarColumnas();
    } catch (const platform::VbError &error) {
        MsgBoxTraducido(error.description(), platform::MsgStyle::Exclamation, QString());
    }
}

void frmBuscar2::ExportarAExcel() {
    if (m_actual.isEmpty()) {
        MsgBoxTraducido(QStringLiteral("No hay datos para exportar."), platform::MsgStyle::Exclamation,
                        QString());
        return;
    }
    try {
        // The rows on screen: the current statement with its grouping, in its own recordset so
        // the grid keeps its rows.
        platform::db::Recordset filas;
        filas.open(m_actual + m_agrupar, ConexionPrincipal(), platform::db::CursorType::Static);
        QString archivo;
        QString hoja;
        // A false result with no error recorded ends silently. A recorded error is thrown again so
        // that it reaches the same message as the others.
        if (!basVornCommon::ExportarExcel(filas, archivo, hoja) && platform::ErrorState::isSet())
            throw platform::VbError(platform::ErrorState::number(), platform::ErrorState::description());
    } catch (const platform::VbError &error) {
        MsgBoxTraducido(error.description(), platform::MsgStyle::Exclamation, QString());
    }
}

// Reads the return column from the current row. The row is checked first, so when both are missing
// the message speaks of the record; either way the result is empty.
QString frmBuscar2::ReturnValue() {
    const int fila = DataGrid->currentIndex().row();
    const int columna = m_modelo.IndiceColumna(m_returnField);
    if (fila < 0 || columna < 0) {
        const bool sinFila = fila < 0;
        const long numero =
            sinFila ? platform::db::ErrorCode::NoCurrentRecord : platform::db::ErrorCode::ItemNotFound;
        const QString descripcion = sinFila ? QStringLiteral("No hay registro actual.")
                                            : QStringLiteral("No se encontró el elemento en la colección.");
        MsgBoxTraducido("<" + QString::number(numero) + "> " + descripcion, platform::MsgStyle::Exclamation,
                        QString());
        return {};
    }
    return BusquedaSql::SinCaracteresInvalidos(RecordsetModel::Texto(m_modelo.Valor(fila, columna)));
}

// The value has to be read before Liberar frees the rows it comes from. The window closes even if
// ReturnValue reported a problem and gave an empty text.
void frmBuscar2::CloseSearch() {
    m_resultado = ReturnValue();
    m_agrupar.clear();
    Liberar();
    accept();
}

// Clears the result so that OpenSearch returns an empty text after Escape or the close box.
void frmBuscar2::reject() {
    m_resultado.clear();
    m_agrupar.clear();
    Liberar();
    QDialog::reject();
}

// Accepting and rejecting both end here, so the check box is saved either way. CloseSearch and
// reject have released the query by now, so the readers it used can be closed.
void frmBuscar2::done(int resultado) {
    mMainTramvale::EscribirIniServidor("Buscar todas las columnas",
                                       chkBuscarPorTodo->isChecked() ? "S" : "N");
    QDialog::done(resultado);
    m_lectores.close();
    platform::serveEvents();
    m_agrupar.clear();
    m_cargada = false;
}

// Fits each column to the wider of its heading and its value in the current row, plus a margin: 40
// and 90 pixels give 90 plus the margin. Measuring every row would mean reading the whole list.
void frmBuscar2::DimensionarColumnas() {
    const QFontMetrics medida(DataGrid->font());
    // Without a current row the index is -1, so row 0 is measured instead.
    const int fila = std::max(0, DataGrid->currentIndex().row());
    const int extra = APixeles(360);
    for (int c = 0; c < m_modelo.columnCount(); ++c) {
        const int nombre = medida.horizontalAdvance(m_modelo.Columnas()[c].nombre);
        const int valor = medida.horizontalAdvance(m_modelo.data(m_modelo.index(fila, c)).toString());
        DataGrid->setColumnWidth(c, std::max(nombre, valor) + extra);
    }
    // The large column takes the width left by the first one, less a reserve. If that is negative,
    // or the field is not in the list, the fitted widths stand.
    const int grande = m_modelo.IndiceColumna(m_largeField);
    if (grande < 0 || m_modelo.columnCount() == 0) return;
    const int ancho = DataGrid->width() - DataGrid->columnWidth(0) - APixeles(600);
    if (ancho >= 0) DataGrid->setColumnWidth(grande, ancho);
}

void frmBuscar2::DimensionarGrilla(long filas) {
    // AltoGrilla works in twips, so the row height is converted on the way in and the result
    // converted back to pixels.
    const int altoFila = ATwips(DataGrid->verticalHeader()->defaultSectionSize());
    const int alto = APixeles(BusquedaSql::AltoGrilla(altoFila, filas));
    DataGrid->resize(width(), alto);
    picSearch->resize(width(), alto + APixeles(100));
    if (filas > 0) {
        setWindowTitle(QStringLiteral("Buscar"));
        DataGrid->show();
    } else {
        DataGrid->hide();
    }
    if (Actividades) {
        // Placed before Reacomodar runs, because the check box and the export button take their
        // height on screen from this control.
        Actividades->Control()->move(APixeles(120), DataGrid->y() + alto + APixeles(180));
        Actividades->Control()->setVisible(m_filtroActividad);
        Actividades->SetVisibleEnPantalla(m_filtroActividad);
    }
    Reacomodar();
}

// Without the activity control this gives the position it would have had, so the row of controls
// stays the same distance below the grid.
int frmBuscar2::ArribaFiltro() const {
    return Actividades ? Actividades->Control()->y() : DataGrid->y() + DataGrid->height() + APixeles(180);
}

// Zero without the control, so the window reserves no height for it.
int frmBuscar2::AltoFiltro() const {
    return Actividades ? Actividades->Control()->height() : 0;
}

void frmBuscar2::Reacomodar() {
    chkBuscarPorTodo->move(APixeles(AnchoVentana - 3600), ArribaFiltro());
    chkBuscarPorTodo->adjustSize();
    // The button is sized before it is moved because its left edge depends on its width: it ends a
    // small gap before the check box.
    cmdExportarAExcel->adjustSize();
    cmdExportarAExcel->move(APixeles(AnchoVentana - 3600) - cmdExportarAExcel->width() - APixeles(120),
                            ArribaFiltro());
    // The window's height is the sum of its parts plus a fixed margin, and the search strip is
    // then pinned to the bottom edge.
    const int alto = AltoFiltro() + DataGrid->height() + Picture1->height() + APixeles(1000);
    resize(width(), alto);
    Picture1->move(0, alto - Picture1->height());
}

// Handles the keys that mean the same in any child and returns true when one was used. F6 only
// changes the setting; the list is searched again on the next Enter.
bool frmBuscar2::TeclaDeVentana(int keyCode) {
    switch (keyCode) {
        case Tecla::Escape:
            reject();
            return true;
        case Tecla::F5:
            EnfocarBusqueda();
            return true;
        case Tecla::F6:
            chkBuscarPorTodo->toggle();
            EnfocarBusqueda();
            return true;
        default:
            return false;
    }
}

bool frmBuscar2::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const auto &tecla = *static_cast<QKeyEvent *>(event);
        const int keyCode = Tecla::CodigoTecla(tecla);
        // Comes first, so no child can take these keys for itself.
        if (TeclaDeVentana(keyCode)) return true;
        // The last row is the last of every row, counted before the grid moves to it.
        if (tecla.key() == Qt::Key_End && watched == DataGrid) m_modelo.ContarTodas();
        // Enter chooses in the grid and searches in the text box. Returning true keeps the key
        // from the widget and from the dialog's default handling.
        if (keyCode == Tecla::Enter && watched == DataGrid) {
            CloseSearch();
            return true;
        }
        if (keyCode == Tecla::Enter && watched == txtSearch) {
            Buscar();
            return true;
        }
    }
    // On release the text box already contains the typed character, which it does not yet on the
    // press. Enter is left out because its press has already run the full search.
    if (event->type() == QEvent::KeyRelease && watched == txtSearch &&
        Tecla::CodigoTecla(*static_cast<QKeyEvent *>(event)) != Tecla::Enter)
        BuscarMientrasEscribe();
    return QDialog::eventFilter(watched, event);
}
