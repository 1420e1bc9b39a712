/*
 * Shows the articles of a run in a grid for checking, in a plain mode or an analysis mode that
 * adds marking, pricing and filtering. Revisar sets the connection and the mode, loads, runs the
 * window modally and returns the answer that Cerrar stored. The data and its changes belong to
 * m_revision, and m_modelo shows its rows. Deleting, editing, marking, pricing and filtering go
 * through Atender, which empties the model before the recordset may be reopened. MostrarFilas then
 * loads the model again and restores the position.
 */
#include "mainwindow/frmRevisarArt.h"

#include "common/ConsultasComunes.h"
#include "common/basVornCommonDecimales.h"
#include "controls/InputBox.h"
#include "controls/NombresDeControles.h"
#include "controls/Twips.h"
#include "generation/RevisionGeneracion.h"
#include "mainwindow/AnalisisFacturacion.h"
#include "mainwindow/TablaTramelo.h"
#include "mainwindow/frmRevisarArt_Edit.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "selectors/ListasPrecio.h"
#include "selectors/SRubros.h"
#include "session/MsgBoxTraducido.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <cassert>

using controls::APixeles;
using mMainTramvale::MsgBoxTraducido;

namespace {

constexpr int AnchoColumnaAnalisis = 1000;  // twips
constexpr int MargenDetalle = 1500;
constexpr int AnchoImporteRevision = 800;
constexpr int MargenGrilla = 150;
constexpr int kAltoBoton = 360;  // twips

const QString ConfirmaEliminacion = QStringLiteral("¿ Confirma eliminacion ?");
const QString SinLista = QStringLiteral("Debe seleccionar una lista de precios");

// Auto-default is turned off so that Enter does not press one of these buttons in the dialog.
QPushButton *boton(QWidget *padre, const char *titulo, int x, int y, int ancho, int alto) {
    auto *b = new QPushButton(QString::fromUtf8(titulo), padre);
    b->setGeometry(APixeles(x), APixeles(y), APixeles(ancho), APixeles(alto));
    b->setAutoDefault(false);
    return b;
}

QLabel *etiqueta(QWidget *padre, const QString &texto, int x, int y) {
    auto *l = new QLabel(texto, padre);
    l->move(APixeles(x), APixeles(y));
    l->adjustSize();
    return l;
}

QCheckBox *casilla(QWidget *padre, const char *titulo, int y) {
    auto *c = new QCheckBox(QString::fromLatin1(titulo), padre);
    c->move(APixeles(120), APixeles(y));
    c->adjustSize();
    return c;
}

}  // namespace

// Creates the controls for both modes; Form_Load later shows or hides the ones of the analysis
// mode. The window flags ask for a title bar without a close button.
frmRevisarArt::frmRevisarArt(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Revisar Articulos"));
    setModal(true);

    dg = new QTableView(this);
    dg->setGeometry(APixeles(120), APixeles(120), APixeles(12135), APixeles(6135));
    dg->setModel(&m_modelo);
    dg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dg->setSelectionBehavior(QAbstractItemView::SelectRows);
    dg->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(dg, &QTableView::doubleClicked, this, [this](const QModelIndex &celda) {
        // The mark column is a button: its clicks toggle the mark, never open the edit.
        if (m_analisis && celda.column() == m_modelo.columnCount() - 1) return;
        dg_DblClick();
    });
    connect(dg, &QTableView::clicked, this, [this](const QModelIndex &celda) {
        if (m_analisis && celda.column() == m_modelo.columnCount() - 1) dg_ButtonClick(celda.column());
    });

    // The small buttons are one line of text high and as wide as their captions.
    cmdBoton[1] = boton(this, "Eliminar Articulo", 120, 6360, 1800, kAltoBoton);
    cmdBoton[2] = boton(this, "Editar Articulo", 1980, 6360, 1800, kAltoBoton);
    cmdBoton[4] = boton(this, "Tildar todos", 8760, 6360, 1695, kAltoBoton);
    cmdBoton[5] = boton(this, "Destildar todos", 10560, 6360, 1695, kAltoBoton);
    cmdBoton[0] = boton(this, "Aceptar", 120, 6840, 1800, 495);
    cmdBoton[3] = boton(this, "Cancelar", 1980, 6840, 1800, 495);

    lblREcordcount = etiqueta(this, QStringLiteral("0"), 8760, 6840);
    QFont negrita = lblREcordcount->font();
    negrita.setBold(true);
    lblREcordcount->setFont(negrita);
    // The run's legend in the room between the buttons and "Cotizar", on two lines when it must.
    Label1 = etiqueta(this, QStringLiteral("Label1"), 120, 7380);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->resize(APixeles(3720), APixeles(420));

    Frame1 = new QGroupBox(QStringLiteral("Cotizar"), this);
    Frame1->setGeometry(APixeles(3900), APixeles(6360), APixeles(4755), APixeles(1440));
    ListasPrecio1 = new ListasPrecio(Frame1);
    ListasPrecio1->move(APixeles(120), APixeles(240));
    cmdBoton[6] = boton(Frame1, "Calcular...", 120, 1020, 1695, kAltoBoton);
    lblTotal = etiqueta(Frame1, QStringLiteral("0,00"), 1920, 1020);
    QFont total = negrita;
    total.setPointSizeF(9.75);
    lblTotal->setFont(total);
    lblTotal->adjustSize();

    Frame2 = new QGroupBox(QStringLiteral("Filtro"), this);
    Frame2->setGeometry(APixeles(120), APixeles(7800), APixeles(8055), APixeles(1875));
    chkVerPositivos = casilla(Frame2, "Ver Positivos", 300);
    chkVerNegativos = casilla(Frame2, "Ver Negativos", 630);
    chkVerCero = casilla(Frame2, "Ver en Cero", 960);
    SRubros1 = new SRubros(Frame2);
    SRubros1->setGeometry(APixeles(2040), APixeles(160), APixeles(5295), APixeles(975));
    cmdBoton[7] = boton(Frame2, "Filtrar...", 120, 1320, 1695, kAltoBoton);
    Frame2->hide();

    Frame3 = new QGroupBox(QStringLiteral("Formulas"), this);
    Frame3->setGeometry(APixeles(8280), APixeles(7800), APixeles(3975), APixeles(1575));
    // The legend is long for its frame: a smaller type keeps each rule on its line.
    QFont formulas = Frame3->font();
    formulas.setPointSizeF(formulas.pointSizeF() * 0.8);
    for (std::size_t i = 0; i < Label2.size(); ++i) {
        Label2[i] =
            etiqueta(Frame3, AnalisisFacturacion::LeyendaRegla[i], 120, 240 + static_cast<int>(i) * 300);
        Label2[i]->setFont(formulas);
        Label2[i]->adjustSize();
    }

    // Runs once the buttons exist, since connect needs their pointers. The index is captured by
    // value because the loop variable is gone when a click arrives.
    for (std::size_t i = 0; i < cmdBoton.size(); ++i)
        connect(cmdBoton[i], &QPushButton::clicked, this, [this, i] { cmdBoton_Click(static_cast<int>(i)); });
    NombresDeControles::Nombrar({{"dg", dg},
                                 {"lblREcordcount", lblREcordcount},
                                 {"Label1", Label1},
                                 {"Frame1", Frame1},
                                 {"ListasPrecio1", ListasPrecio1},
                                 {"lblTotal", lblTotal},
                                 {"Frame2", Frame2},
                                 {"chkVerPositivos", chkVerPositivos},
                                 {"chkVerNegativos", chkVerNegativos},
                                 {"chkVerCero", chkVerCero},
                                 {"SRubros1", SRubros1},
                                 {"Frame3", Frame3}});
    NombresDeControles::NombrarArreglo("cmdBoton", cmdBoton);
    NombresDeControles::NombrarArreglo("Label2", Label2);
    resize(APixeles(12500), APixeles(9800));
}

frmRevisarArt::~frmRevisarArt() = default;

// The connection and the mode must be set before Form_Load, which builds the revision from both.
// The window is local, so the answer is returned by value before it is destroyed.
QString frmRevisarArt::Revisar(platform::db::Connection &trabajo, bool analisis, const QString &leyenda) {
    frmRevisarArt ventana(QApplication::activeWindow());
    ventana.Setdb_connection(trabajo);
    ventana.SetAnalisisFacturacion(analisis);
    ventana.Label1->setText(leyenda);
    ventana.Form_Load();
    ventana.setWindowState(Qt::WindowMaximized);
    ventana.exec();
    return ventana.Respuesta();
}

void frmRevisarArt::Form_Load() {
    // Precondition of the load. The check disappears in builds with NDEBUG, so callers must keep
    // the order that Revisar follows.
    assert(m_conexion && "the connection is set before the window loads");
    m_modelo.VaciarFilas();  // the rows shown belong to the revision replaced here
    m_revision = std::make_unique<RevisionArticulos>(*m_conexion, m_analisis);
    Frame2->setVisible(m_analisis);
    Frame1->setVisible(m_analisis);
    cmdBoton[4]->setVisible(m_analisis);
    cmdBoton[5]->setVisible(m_analisis);
    m_revision->Cargar();
    MostrarFilas(0);
}

void frmRevisarArt::CargarGrilla(const QString &donde) {
    m_modelo.VaciarFilas();
    m_revision->CargarGrilla(donde);
    MostrarFilas(0);
}

void frmRevisarArt::MostrarFilas(int filaActual) {
    if (m_revision->Filas().isOpen())
        m_modelo.Cargar(m_revision->Filas());
    else
        m_modelo.VaciarFilas();
    DistribuirColumnas();
    lblREcordcount->setText(QStringLiteral("Cant. Registros: ") +
                            QString::number(m_revision->CantidadRegistros()));
    lblREcordcount->adjustSize();
    const int filas = m_modelo.rowCount();
    // A position past the end moves to the last row: after deleting index 4 of five rows, min(4,
    // 3) selects 3. Without rows nothing is selected.
    if (filas > 0) dg->setCurrentIndex(m_modelo.index(std::min(filaActual, filas - 1), 0));
}

void frmRevisarArt::DistribuirColumnas() {
    const int columnas = m_modelo.columnCount();
    // Hidden flags from an earlier layout are cleared first, because some positions are counted
    // from the end and may mean other columns after a reload.
    for (int c = 0; c < columnas; ++c) dg->setColumnHidden(c, false);
    if (m_analisis) {
        if (columnas < 12) return;
        int ocupado = dg->columnWidth(0);
        for (int c = 2; c <= 9; ++c) {
            // Never narrower than the column's caption.
            dg->setColumnWidth(
                c, std::max(APixeles(AnchoColumnaAnalisis), dg->horizontalHeader()->sectionSizeHint(c)));
            ocupado += dg->columnWidth(c);
        }
        dg->setColumnHidden(columnas - 2, true);
        cmdBoton[1]->hide();
        // Column 1 gets what the others leave: a grid of 1000 pixels with 640 occupied and a
        // margin of 100 gives 260. The mark column is not counted in ocupado, so its room comes
        // out of the margin. The limit at 0 keeps a narrow window from producing a negative width.
        dg->setColumnWidth(1, std::max(0, dg->width() - ocupado - APixeles(MargenDetalle)));
    } else {
        if (columnas < 8) return;
        dg->setColumnWidth(4, APixeles(AnchoImporteRevision));
        for (int c = columnas - 4; c < columnas; ++c) dg->setColumnHidden(c, true);
    }
}

int frmRevisarArt::FilaActual() const {
    const QModelIndex actual = dg->currentIndex();
    return actual.isValid() ? actual.row() : -1;
}

// The grid reads its rows from the recordset that a reaction may open again: it lets go of them
// first, and shows them again when the reaction did not.
void frmRevisarArt::Atender(const std::function<void()> &reaccion) {
    // Read before the model is emptied, which loses the current row; 0 stands in when none was
    // selected.
    const int fila = std::max(FilaActual(), 0);
    m_modelo.VaciarFilas();
    try {
        reaccion();
    } catch (const platform::VbError &e) {
        // A VbError ends here as a message, so code after a call to Atender still runs; other
        // exceptions pass through.
        TablaTramelo::InformarFallo(QStringLiteral("No se pudo completar la operación"), e);
    }
    // An empty model means that the reaction failed, did not show the rows, or has a result
    // without rows; in the last case this just repeats the empty display.
    if (m_modelo.rowCount() == 0) MostrarFilas(fila);
}

void frmRevisarArt::cmdBoton_Click(int indice) {
    switch (indice) {
        case 0:
            Aceptar();
            break;
        case 1:
            EliminarArticulo();
            break;
        case 2:
            EditarArticulo();
            break;
        case 3:
            Cerrar(RevisionGeneracion::Cancelar);
            break;
        case 4:
        case 5:
            // Both buttons share this body and the index picks the value passed: "T" for 4, "D"
            // for 5. Capturing by reference works because Atender calls the reaction before it
            // returns.
            Atender([&] {
                m_revision->MarcarTodos(indice == 4 ? QStringLiteral("T") : QStringLiteral("D"));
                MostrarFilas(0);
            });
            break;
        case 6:
            Calcular();
            break;
        case 7:
            Filtrar();
            break;
        default:
            break;
    }
}

void frmRevisarArt::dg_DblClick() {
    EditarArticulo();
}

void frmRevisarArt::dg_ButtonClick(int columna) {
    if (columna != m_modelo.columnCount() - 1) return;
    // Taken outside the reaction: inside it the model is already empty and FilaActual would give
    // -1.
    const int fila = FilaActual();
    Atender([&] {
        // When AlternarMarca returns false the rows are not reloaded here, and Atender shows them
        // again at the same position.
        if (m_revision->AlternarMarca(fila)) MostrarFilas(fila);
    });
}

void frmRevisarArt::EliminarArticulo() {
    const int fila = FilaActual();
    if (fila < 0) return;
    if (MsgBoxTraducido(ConfirmaEliminacion, platform::MsgStyle::Question | platform::MsgStyle::YesNo) !=
        platform::MsgAnswer::Yes)
        return;
    Atender([&] {
        // The same position is asked for after the deletion, so the selection falls on the row
        // that followed, or on the last one left.
        if (m_revision->EliminarFila(fila)) MostrarFilas(fila);
    });
}

void frmRevisarArt::EditarArticulo() {
    const int fila = FilaActual();
    if (fila < 0) return;
    frmRevisarArt_Edit edicion(this);
    edicion.Form_Load();
    edicion.ibxCantidad->SetCaption(m_analisis ? QStringLiteral("A Facturar") : QStringLiteral("Cantidad"));
    edicion.ibxCantidad->SetText(m_revision->CantidadDeFila(fila));
    edicion.exec();
    if (edicion.Respuesta() != RevisionGeneracion::Aceptar) return;
    Atender([&] {
        m_revision->CambiarCantidad(fila, edicion.Cantidad());
        MostrarFilas(fila);
    });
}

void frmRevisarArt::Calcular() {
    const std::int32_t idLista = ListasPrecio1->IdLista();
    if (idLista <= 0) {
        MsgBoxTraducido(SinLista, platform::MsgStyle::Exclamation);
        return;
    }
    // The wait cursor and the hidden grid are undone at the end of the method. Atender turns a
    // VbError into a message, so those lines are reached after a failed calculation as well.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    dg->hide();
    Atender([&] {
        const platform::Currency total =
            m_revision->CalcularPrecios(idLista, [this](long posicion, long filas) {
                setWindowTitle(QStringLiteral("Calculando registro ") + QString::number(posicion) +
                               QStringLiteral(" de ") + QString::number(filas));
            });
        // Reached when CalcularPrecios returns normally; after a failure the previous total stays
        // on screen.
        lblTotal->setText(platform::Format(total, basVornCommon::FormatoGeneral()));
        lblTotal->adjustSize();
        MostrarFilas(0);
    });
    dg->show();
    consultas::RestaurarPuntero();
}

// In analysis mode a list is required: without one nothing is deleted and the window stays open,
// so the run never receives unpriced rows.
void frmRevisarArt::Aceptar() {
    if (!m_analisis) {
        Cerrar(RevisionGeneracion::Aceptar);
        return;
    }
    const std::int32_t idLista = ListasPrecio1->IdLista();
    if (idLista <= 0) {
        MsgBoxTraducido(SinLista, platform::MsgStyle::Exclamation);
        return;
    }
    // On failure the method returns before Cerrar, so the window stays open with no answer stored
    // and the user can try again.
    try {
        m_revision->AceptarAnalisis(idLista, nullptr);
    } catch (const platform::VbError &e) {
        TablaTramelo::InformarFallo(QStringLiteral("No se pudieron cotizar los artículos marcados"), e);
        return;
    }
    Cerrar(RevisionGeneracion::Aceptar);
}

void frmRevisarArt::Filtrar() {
    const QString condicion = RevisionArticulos::CondicionFiltro(
        chkVerPositivos->isChecked(), chkVerNegativos->isChecked(), chkVerCero->isChecked(),
        SRubros1->IdRubro(), SRubros1->IdSubRubro());
    Atender([&] {
        m_revision->Filtrar(condicion);
        MostrarFilas(0);
    });
}

void frmRevisarArt::Cerrar(const QString &respuesta) {
    // Stored before the dialog ends, since Revisar reads it once exec returns.
    m_respuesta = respuesta;
    // The other branch names the base class because the override of reject calls Cerrar; a plain
    // reject() would call itself without end.
    if (respuesta == RevisionGeneracion::Aceptar)
        accept();
    else
        QDialog::reject();
}

// Escape or the system's close: the run takes it as "Cancelar".
void frmRevisarArt::reject() {
    Cerrar(RevisionGeneracion::Cancelar);
}

void frmRevisarArt::resizeEvent(QResizeEvent *evento) {
    QDialog::resizeEvent(evento);
    // The grid starts at 120 twips, so taking 150 off the window's width leaves 30 at the right;
    // the height is not changed.
    dg->resize(std::max(0, width() - APixeles(MargenGrilla)), dg->height());
    // A resize before Form_Load finds no revision and nothing to lay out. Afterwards the analysis
    // layout needs this call, as column 1 depends on the grid's width.
    if (m_revision) DistribuirColumnas();
}
