/*
 * Offers two ways to limit dates and turns the choice into dates or an SQL condition. The checked
 * option button is the mode, and ElegirModo enables the fields that belong to it. The fields hold
 * dd/mm/yy text, which the date getters convert and GetSQL pastes as it stands, so call Validated
 * before either. InputBox ignores SetText while disabled, so the mode must be chosen before its
 * dates are written.
 */
#include "controls/EntreFechas.h"

#include "common/fnGeneralesImportes.h"
#include "controls/InputBox.h"
#include "controls/PropertyBag.h"
#include "controls/Twips.h"
#include "controls/frmCalendario.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/DateMask.h"
#include "session/MsgBoxTraducido.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <algorithm>

using controls::APixeles;

namespace {

QRect Twips(int x, int y, int ancho, int alto) {
    return {APixeles(x), APixeles(y), APixeles(ancho), APixeles(alto)};
}

QString Corta(const QDate &fecha) {
    return platform::DateMask::format(QDateTime(fecha, QTime()), QStringLiteral("dd/mm/yy"));
}

QDate Fecha(const InputBox *campo) {
    return platform::CDate(campo->Text()).date();
}

// Returned where the selected mode has no such date.
const QDate SinFecha(1970, 1, 1);

}  // namespace

// Members are initialised in the header's order: picFechas must be declared before its children,
// and fraFechas before the two fields it holds.
EntreFechas::EntreFechas(QWidget *parent)
    : QWidget(parent),
      picFechas(new QWidget(this)),
      optFechas{new QRadioButton(QStringLiteral("Hasta Fecha :"), picFechas),
                new QRadioButton(QStringLiteral("Período :"), picFechas)},
      ibxHastaFecha(new InputBox(picFechas)),
      fraFechas(new QGroupBox(picFechas)),
      ibxFecha{new InputBox(fraFechas), new InputBox(fraFechas)},
      m_backColor(palette().color(QPalette::Window)) {
    setObjectName(QStringLiteral("EntreFechas"));
    resize(APixeles(2730), APixeles(1755));
    // The twips of the design were measured in an 8-point font.
    QFont fuente = font();
    fuente.setPointSize(8);
    setFont(fuente);
    picFechas->setObjectName(QStringLiteral("picFechas"));
    picFechas->setGeometry(Twips(0, 0, 2655, 1695));
    for (int i = 0; i < 2; ++i) {
        optFechas[i]->setObjectName(QStringLiteral("optFechas_%1").arg(i));
        optFechas[i]->installEventFilter(this);
        // clicked comes from the user's action and not from setChecked, so code that checks a
        // button must call ElegirModo itself.
        connect(optFechas[i], &QRadioButton::clicked, this, [this, i] { ElegirModo(i); });
    }
    optFechas[0]->setGeometry(Twips(120, 60, 1335, 255));
    optFechas[1]->setGeometry(Twips(120, 360, 975, 255));
    // Wide enough for the whole caption: the design's width, measured in another font, cuts the
    // colon away.
    for (QRadioButton *opcion : optFechas)
        opcion->resize(std::max(opcion->width(), opcion->sizeHint().width()), opcion->height());
    optFechas[0]->setChecked(true);
    // The period's button sits on the frame's top line, where the frame's caption would be: the
    // caption names the frame for assistive tools but is not drawn, or its first letters would
    // show beside the button.
    optFechas[1]->setAutoFillBackground(true);
    // The frame was created after the button and lies above it, so without this it would cover the
    // button.
    optFechas[1]->raise();

    ibxHastaFecha->setObjectName(QStringLiteral("ibxHastaFecha"));
    ibxHastaFecha->SetTipo(TipoFecha);
    ibxHastaFecha->SetCaption(QString());
    ibxHastaFecha->SetViewLabel(false);
    ibxHastaFecha->SetBackColor(QColor(0xC0, 0xC0, 0xC0));
    ibxHastaFecha->setGeometry(Twips(1560, 30, 1005, 315));
    // Beside the caption, however wide it came out, and inside the control.
    const int izquierda = std::max(ibxHastaFecha->x(), optFechas[0]->geometry().right() + 2);
    ibxHastaFecha->setGeometry(izquierda, ibxHastaFecha->y(),
                               std::min(ibxHastaFecha->width(), picFechas->width() - izquierda),
                               ibxHastaFecha->height());

    fraFechas->setObjectName(QStringLiteral("fraFechas"));
    fraFechas->setAccessibleName(QStringLiteral("Fechas"));
    fraFechas->setGeometry(Twips(0, 360, 2655, 1335));
    fraFechas->setEnabled(false);
    const char *const rotulos[2] = {"Desde:", "Hasta:"};
    for (int i = 0; i < 2; ++i) {
        ibxFecha[i]->setObjectName(QStringLiteral("ibxFecha_%1").arg(i));
        ibxFecha[i]->SetTipo(TipoFecha);
        ibxFecha[i]->SetCaption(QString::fromLatin1(rotulos[i]));
        // The first field sits at 360 twips and the second at 720.
        ibxFecha[i]->setGeometry(Twips(240, 360 + 360 * i, 2175, 315));
        ibxFecha[i]->SetEnabled(false);
    }
    for (InputBox *campo : {ibxHastaFecha, ibxFecha[0], ibxFecha[1]})
        connect(campo, &InputBox::KeyF1, this, [this, campo] { ElegirFecha(campo); });
    MostrarCalendario = [](frmCalendario &calendario) { calendario.exec(); };
    // Comes last because it writes to the fields and moves the focus, so they must be set up by
    // then.
    InitControl();
}

void EntreFechas::SetBackColor(const QColor &value) {
    m_backColor = value;
    for (QWidget *w :
         std::initializer_list<QWidget *>{this, optFechas[0], optFechas[1], picFechas, fraFechas}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, value);
        w->setPalette(p);
        // Without its own background fill a widget wouldn't paint the new Window colour.
        w->setAutoFillBackground(true);
    }
    // This also replaces the grey the constructor gives ibxHastaFecha.
    for (InputBox *campo : {ibxHastaFecha, ibxFecha[0], ibxFecha[1]}) campo->SetBackColor(value);
}

// Switching to the period writes fresh dates into both fields, so call this before SetFechaDesde
// and SetFechaHasta, not after.
void EntreFechas::SetTodas(bool value) {
    const int indice = value ? 0 : 1;
    optFechas[indice]->setChecked(true);
    ElegirModo(indice);
}

bool EntreFechas::TodasLasFechas() const {
    return optFechas[0]->isChecked();
}

void EntreFechas::SetFechaDesde(const QDate &value) {
    ibxFecha[0]->SetText(Corta(value));
}

// The current mode decides which field receives the date.
void EntreFechas::SetFechaHasta(const QDate &value) {
    (TodasLasFechas() ? ibxHastaFecha : ibxFecha[1])->SetText(Corta(value));
}

QDate EntreFechas::FechaDesde() const {
    return optFechas[1]->isChecked() ? Fecha(ibxFecha[0]) : SinFecha;
}

QDate EntreFechas::FechaHasta() const {
    QDate fecha;
    if (optFechas[0]->isChecked())
        fecha = Fecha(ibxHastaFecha);
    else if (optFechas[1]->isChecked())
        fecha = Fecha(ibxFecha[1]);
    else
        return SinFecha;
    // With the long date on, 15/03/24 is returned as 16/03/24, the same shift TextoHasta makes for
    // the SQL text.
    return m_usaFechaLarga ? fecha.addDays(1) : fecha;
}

void EntreFechas::ElegirModo(int indice) {
    const bool periodo = indice == 1;
    ibxHastaFecha->SetEnabled(!periodo);
    // The frame must be enabled before the texts are written below. A child of a disabled frame
    // counts as disabled whatever its own setting, and InputBox::SetText would return without
    // writing.
    fraFechas->setEnabled(periodo);
    ibxFecha[0]->SetEnabled(periodo);
    ibxFecha[1]->SetEnabled(periodo);
    if (!periodo) {
        ibxHastaFecha->setFocus();
        return;
    }
    // The period runs from the first of the current month to today: on 15/03/2024 the fields get
    // 01/03/24 and 15/03/24. Dates entered earlier are replaced at each switch to the period.
    const QDate hoy = platform::Clock::today();
    ibxFecha[0]->SetText(Corta(QDate(hoy.year(), hoy.month(), 1)));
    ibxFecha[1]->SetText(Corta(hoy));
    ibxFecha[0]->setFocus();
}

void EntreFechas::InitControl() {
    optFechas[0]->setChecked(true);
    // Enables ibxHastaFecha, without which the text written next would be ignored.
    ElegirModo(0);
    ibxHastaFecha->SetText(Corta(platform::Clock::today()));
}

bool EntreFechas::Validated() {
    // The field's own rule and the date conversion must both accept the text, since the getters
    // convert it later.
    auto valido = [](const InputBox *campo) { return campo->Validated() && platform::IsDate(campo->Text()); };
    // The result is always false, so a caller can report the field and return in one expression.
    // The first wrong field ends the check, so one message is shown at a time.
    auto rechazar = [](InputBox *campo, const char *palabra) {
        mMainTramvale::MsgBoxTraducido(MensajeValorIncorrecto + QString::fromLatin1(palabra),
                                       platform::MsgStyle::Exclamation, QString());
        campo->setFocus();
        return false;
    };
    if (TodasLasFechas()) return valido(ibxHastaFecha) || rechazar(ibxHastaFecha, " Hasta Fecha");
    if (!valido(ibxFecha[0])) return rechazar(ibxFecha[0], " Desde Fecha");
    if (!valido(ibxFecha[1])) return rechazar(ibxFecha[1], " Hasta Fecha");
    return true;
}

// Without the long date the field's text goes out unchanged, as 15/03/24. With it the next day is
// written with four year digits, 16/03/2024, which lets in rows that carry a time on the 15th.
QString EntreFechas::TextoHasta(const InputBox *campo) const {
    if (!m_usaFechaLarga) return campo->Text();
    return platform::DateMask::format(QDateTime(Fecha(campo).addDays(1), QTime()),
                                      QStringLiteral("dd/mm/yyyy"));
}

QString EntreFechas::GetSQL(QString Prefix, const QString &SqlField) const {
    // A prefix "F" becomes "F." and one already ending in a point stays as it is, so callers may
    // pass either.
    if (!Prefix.isEmpty() && !Prefix.endsWith(QLatin1Char('.'))) Prefix += QLatin1Char('.');
    const QString columna = Prefix + SqlField;
    // With the prefix "F", the field "Fecha" and 15/03/24 this gives ( F.Fecha <=
    // DATEVALUE('15/03/24')).
    if (TodasLasFechas())
        return QStringLiteral("( ") + columna + QStringLiteral(" <= DATEVALUE('") +
               TextoHasta(ibxHastaFecha) + QStringLiteral("'))");
    return QStringLiteral("( ") + columna + QStringLiteral(" BETWEEN DATEVALUE('") + ibxFecha[0]->Text() +
           QStringLiteral("')") + QStringLiteral("                           AND DATEVALUE('") +
           TextoHasta(ibxFecha[1]) + QStringLiteral("') )");
}

void EntreFechas::ElegirFecha(InputBox *campo) {
    frmCalendario calendario(window());
    MostrarCalendario(calendario);
    // Closing the calendar without a pick leaves the field's text alone.
    if (calendario.SeleccionoAlgo()) campo->SetText(Corta(calendario.SelectedDate()));
}

void EntreFechas::ReadProperties(const controls::PropertyBag &bag) {
    SetUsaFechaLarga(bag.ReadBool(QStringLiteral("UsaFechaLarga"), false));
}

void EntreFechas::WriteProperties(controls::PropertyBag &bag) const {
    bag.WriteProperty(QStringLiteral("UsaFechaLarga"), m_usaFechaLarga, false);
}

bool EntreFechas::eventFilter(QObject *watched, QEvent *event) {
    // Enter on an option button is used up here, so it can't also press the default button of a
    // dialog.
    if (event->type() == QEvent::KeyPress && (watched == optFechas[0] || watched == optFechas[1])) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            fnGenerales::EnviarTab(static_cast<QWidget *>(watched));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
