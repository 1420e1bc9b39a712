/*
 * Builds and drives a month view whose selection lives in m_dia, m_mes and m_anio, while the month
 * list and year box decide which month is drawn. A change of month or year goes through
 * PrimerDiaYRedibujar, which selects day 1, then Redibujar, which refills the 42 cells, then
 * UbicarMarcador, which reads those cells to place the marker. That order matters, because the
 * marker's position is worked out from the numbers already on screen. The result leaves through
 * the shared text ModoBusqueda, emptied on loading and filled by a double click on the marker.
 */
#include "controls/frmCalendario.h"

#include "controls/Twips.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DateMask.h"
#include "session/TextosCompartidos.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

using controls::APixeles;

namespace {

// Sunday comes first, matching the column offset that Redibujar computes; changing the order here
// alone would put days under the wrong heading.
const char *const Encabezados[7] = {"Dom", "Lun", "Mar", "Mie", "Jue", "Vie", "Sab"};

QRect Twips(int x, int y, int ancho, int alto) {
    return {APixeles(x), APixeles(y), APixeles(ancho), APixeles(alto)};
}

QFont FuenteDias() {
    QFont fuente(QStringLiteral("Times New Roman"));
    fuente.setPointSizeF(8.25);
    return fuente;
}

}  // namespace

// picSelectedDay must be created before lblSelectedDay, which takes it as parent. Members are
// initialized in the order the class declares them, so that order has to be kept in the header.
frmCalendario::frmCalendario(QWidget *parent)
    : QDialog(parent),
      cboMonth(new QComboBox(this)),
      txtYear(new QLineEdit(this)),
      cmdMoves{new QPushButton(QStringLiteral("<"), this), new QPushButton(QStringLiteral(">"), this)},
      picSelectedDay(new QFrame(this)),
      lblSelectedDay(new QLabel(picSelectedDay)) {
    setObjectName(QStringLiteral("frmCalendario"));
    setWindowTitle(QStringLiteral("Calendario"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(APixeles(4455), APixeles(3495));

    cboMonth->setObjectName(QStringLiteral("cboMonth"));
    cboMonth->setGeometry(Twips(120, 120, 2535, 315));
    txtYear->setObjectName(QStringLiteral("txtYear"));
    txtYear->setGeometry(Twips(2760, 140, 975, 285));
    txtYear->installEventFilter(this);
    for (int i = 0; i < 2; ++i) {
        cmdMoves[i]->setObjectName(QStringLiteral("cmdMoves_%1").arg(i));
        cmdMoves[i]->setGeometry(Twips(3840 + 240 * i, 140, 255, 285));
        // Without this, Enter typed in the year box could press a year button, since QDialog makes
        // its buttons auto-default.
        cmdMoves[i]->setAutoDefault(false);
        connect(cmdMoves[i], &QPushButton::clicked, this, [this, i] { MoverAnio(i); });
    }
    for (int c = 0; c < 7; ++c) {
        lblDaysHeader[c] = new QLabel(QString::fromLatin1(Encabezados[c]), this);
        lblDaysHeader[c]->setObjectName(QStringLiteral("lblDaysHeader_%1").arg(c));
        lblDaysHeader[c]->setGeometry(Twips(120 + 600 * c, 630, 615, 255));
        lblDaysHeader[c]->setAlignment(Qt::AlignCenter);
    }
    for (int k = 0; k < Celdas; ++k) {
        lblDays[k] = new QLabel(this);
        lblDays[k]->setObjectName(QStringLiteral("lblDays_%1").arg(k));
        // Column is k % 7 and row is k / 7. Cell 17 is column 3, row 2, so it sits at x = 160 +
        // 1800 = 1960 and y = 910 + 840 = 1750 twips.
        lblDays[k]->setGeometry(Twips(160 + 600 * (k % 7), 910 + 420 * (k / 7), 495, 345));
        lblDays[k]->setFont(FuenteDias());
        lblDays[k]->setAlignment(Qt::AlignCenter);
        // QLabel has no clicked signal, so presses on a day are caught in eventFilter.
        lblDays[k]->installEventFilter(this);
    }
    picSelectedDay->setObjectName(QStringLiteral("picSelectedDay"));
    picSelectedDay->resize(APixeles(565), APixeles(385));
    picSelectedDay->setFrameShape(QFrame::Box);
    // A child widget does not paint its palette's Window color by itself; without this the dark
    // blue background would not show behind the white number.
    picSelectedDay->setAutoFillBackground(true);
    QPalette marcador = picSelectedDay->palette();
    marcador.setColor(QPalette::Window, QColor(0, 0, 128));
    marcador.setColor(QPalette::WindowText, Qt::white);
    picSelectedDay->setPalette(marcador);
    picSelectedDay->installEventFilter(this);
    lblSelectedDay->setObjectName(QStringLiteral("lblSelectedDay"));
    lblSelectedDay->setGeometry(Twips(30, 0, 495, 345));
    lblSelectedDay->setFont(FuenteDias());
    lblSelectedDay->setAlignment(Qt::AlignCenter);
    lblSelectedDay->installEventFilter(this);
    picSelectedDay->hide();

    // activated fires only for a choice made by the user, so setCurrentIndex in Cargar does not
    // redraw and Cargar has to call ElegirMes itself.
    connect(cboMonth, &QComboBox::activated, this, [this] { ElegirMes(); });
    Cargar();
}

// Runs once, from the constructor, after the fixed size is set because centring uses rect().
// ElegirMes resets the day to 1, so today is selected after it and the month is drawn again to
// place the marker on today.
void frmCalendario::Cargar() {
    if (const QScreen *pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    ModoBusqueda.clear();
    const QDate hoy = platform::Clock::today();
    txtYear->setText(QString::number(hoy.year()));
    cboMonth->clear();
    for (int m = 1; m <= 12; ++m) cboMonth->addItem(platform::DateMask::monthName(m), m);
    cboMonth->setCurrentIndex(hoy.month() - 1);
    ElegirMes();
    m_seleccionoAlgo = false;
    SetSelectedDate(hoy);
    Redibujar();
    UbicarMarcador();
}

// Only the fields change. A later Redibujar takes month and year from the controls again, so a
// date in another month does not survive it unless cboMonth and txtYear are set as well.
void frmCalendario::SetSelectedDate(const QDate &DateToSelect) {
    m_dia = static_cast<std::int16_t>(DateToSelect.day());
    m_mes = static_cast<std::int16_t>(DateToSelect.month());
    m_anio = static_cast<std::int16_t>(DateToSelect.year());
}

QDate frmCalendario::SelectedDate() const {
    return QDate(m_anio, m_mes, m_dia);
}

// Text that is not a whole number gives 0, which is below AnioMinimo and so ends up as 1900 in
// Redibujar and SalirDelAnio.
int frmCalendario::Anio() const {
    bool ok = false;
    const int anio = txtYear->text().trimmed().toInt(&ok);
    return ok ? anio : 0;
}

int frmCalendario::NumeroEnCelda(int celda) const {
    if (celda < 0 || celda >= Celdas) return 0;
    return lblDays[celda]->text().toInt();
}

// Draws the month held by the controls and copies it to m_mes and m_anio, leaving m_dia alone. The
// year is clamped to 1900..9998 without rewriting the box. The marker stays hidden until
// UbicarMarcador runs.
void frmCalendario::Redibujar() {
    const int anio = std::clamp(Anio(), AnioMinimo, AnioMaximo);
    const int mes = cboMonth->currentData().toInt();
    picSelectedDay->hide();
    m_anio = static_cast<std::int16_t>(anio);
    m_mes = static_cast<std::int16_t>(mes);
    const QDate primero(anio, mes, 1);
    if (!primero.isValid()) return;
    // dayOfWeek() runs from Monday 1 to Sunday 7, so the remainder is the number of empty cells
    // before day 1. For a month starting on Wednesday n is 3, and cell 3 shows 3 - 3 + 1 = 1. At
    // worst 6 + 31 = 37 cells are used, so 42 suffice.
    const int n = primero.dayOfWeek() % 7;  // Sunday 0
    const int dias = primero.daysInMonth();
    for (int k = 0; k < Celdas; ++k) {
        const int dia = k - n + 1;
        lblDays[k]->setText(dia >= 1 && dia <= dias ? QString::number(dia) : QString());
    }
}

void frmCalendario::UbicarMarcador() {
    // Cell 6, the first Saturday, always holds a day once a month is drawn, so it serves as
    // reference. If it shows 4, day 15 is in cell 15 - 4 + 6 = 17.
    const int celda = m_dia - NumeroEnCelda(6) + 6;
    if (celda < 0 || celda >= Celdas || lblDays[celda]->text().isEmpty()) return;
    const QRect r = lblDays[celda]->geometry();
    picSelectedDay->move(r.left() - APixeles(25), r.top() - APixeles(20));
    m_dia = static_cast<std::int16_t>(NumeroEnCelda(celda));
    lblSelectedDay->setText(lblDays[celda]->text());
    picSelectedDay->show();
    // The marker is larger than a cell and must lie on top, so that further clicks on the selected
    // day reach it and not the label beneath.
    picSelectedDay->raise();
}

void frmCalendario::PrimerDiaYRedibujar() {
    m_dia = 1;
    Redibujar();
    UbicarMarcador();
}

void frmCalendario::ElegirMes() {
    PrimerDiaYRedibujar();
}

void frmCalendario::SalirDelAnio() {
    const int anio = Anio();
    if (anio < AnioMinimo)
        txtYear->setText(QString::number(AnioMinimo));
    else if (anio > AnioMaximo)
        txtYear->setText(QString::number(AnioMaximo));
    PrimerDiaYRedibujar();
}

void frmCalendario::MoverAnio(int indice) {
    const int anio = Anio();
    if (indice == 0)
        txtYear->setText(QString::number(anio > AnioMinimo ? anio - 1 : AnioMinimo));
    else
        txtYear->setText(QString::number(anio < AnioMaximo ? anio + 1 : AnioMaximo));
    PrimerDiaYRedibujar();
}

// Empty cells report 0 and are ignored, leaving the selection as it was.
void frmCalendario::ClickDia(int celda) {
    if (NumeroEnCelda(celda) == 0) return;
    m_dia = static_cast<std::int16_t>(NumeroEnCelda(celda));
    UbicarMarcador();
    m_seleccionoAlgo = true;
}

// The text must be stored before accept() closes the window, because the caller reads it
// afterwards.
void frmCalendario::DobleClickMarcador() {
    ModoBusqueda =
        platform::DateMask::format(QDateTime(SelectedDate(), QTime()), QStringLiteral("dd/mm/yyyy"));
    m_seleccionoAlgo = true;
    accept();
}

// Leaving the year box is not consumed, so the line edit still handles its own loss of focus.
// Handled mouse events return true and stop here.
bool frmCalendario::eventFilter(QObject *watched, QEvent *event) {
    if (watched == txtYear && event->type() == QEvent::FocusOut) {
        SalirDelAnio();
    } else if ((watched == picSelectedDay || watched == lblSelectedDay) &&
               event->type() == QEvent::MouseButtonDblClick) {
        DobleClickMarcador();
        return true;
    } else if (event->type() == QEvent::MouseButtonPress) {
        for (int k = 0; k < Celdas; ++k)
            if (watched == lblDays[k]) {
                ClickDia(k);
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

void frmCalendario::paintEvent(QPaintEvent *event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    auto linea = [&](int x1, int y1, int x2, int y2) {
        p.drawLine(APixeles(x1), APixeles(y1), APixeles(x2), APixeles(y2));
    };
    p.setPen(QColor(128, 128, 128));
    linea(120, 480, 4320, 480);
    p.drawRect(Twips(120, 600, 4215, 2790));
    for (int i = 0; i < 6; ++i) linea(720 + 600 * i, 600, 720 + 600 * i, 3360);
    // The first line separates the headings from the days; the other five separate the six weeks.
    for (int i = 0; i < 6; ++i) linea(120, 870 + 420 * i, 4320, 870 + 420 * i);
    p.setPen(Qt::white);
    linea(120, 495, 4320, 495);
}
