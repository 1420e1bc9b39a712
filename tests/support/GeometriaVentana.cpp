/*
 * Checks a window's layout and describes in text the controls that leave their parent or the
 * window, the captions that do not fit and the siblings that overlap. ProblemasDeGeometria makes
 * two passes: one over the window's descendants, one over the direct children of each container.
 * Both leave out what lies inside scroll areas and combo boxes. Captions are measured with each
 * control's own font metrics, so results depend on the fonts in use. The other two functions show
 * the window at its own size and save a picture of it.
 */
#include "support/GeometriaVentana.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QWidget>

namespace testsupport {

namespace {

QString nombre(const QWidget *w) {
    // A control without an object name goes by its class; the caption is added to tell such
    // controls apart in the messages.
    QString n =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (const auto *l = qobject_cast<const QLabel *>(w); l && !l->text().isEmpty())
        n += QStringLiteral(" \"") + l->text() + QLatin1Char('"');
    else if (const auto *b = qobject_cast<const QAbstractButton *>(w); b && !b->text().isEmpty())
        n += QStringLiteral(" \"") + b->text() + QLatin1Char('"');
    return n;
}

QString rect(const QRect &r) {
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString sinAtajo(QString texto) {
    // A double ampersand stands for a visible one, so it is set aside while the shortcut marks are
    // removed: "&Altas && Bajas" becomes "Altas & Bajas".
    texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    texto.remove(QLatin1Char('&'));
    texto.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return texto;
}

// The parts Qt puts inside its own composite controls lay themselves out.
bool parteDeQt(const QWidget *w) {
    // The search starts at the parent, so a scroll area or combo box is itself still checked; only
    // what lies inside it is left out.
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(p) || qobject_cast<const QComboBox *>(p)) return true;
    return qobject_cast<const QScrollBar *>(w) != nullptr;
}

// The width a control needs to show its caption whole, 0 when it shows none.
int anchoNecesario(const QWidget *w) {
    const QFontMetrics fm = w->fontMetrics();
    if (const auto *l = qobject_cast<const QLabel *>(w)) {
        // Wrapped captions are measured by height in altoNecesario(), and rich text would have its
        // tags counted as letters. The 0 returned never exceeds a control's width, so no problem
        // is reported.
        if (l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText) return 0;
        const QMargins m = l->contentsMargins();
        // The label's margin applies on both sides: an 80 px caption with margin 2 and no contents
        // margins needs 84 px.
        return fm.horizontalAdvance(sinAtajo(l->text())) + m.left() + m.right() + 2 * l->margin();
    }
    // The size hint also covers the indicator and its gap, which the text's width alone would
    // miss.
    if (qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w))
        return static_cast<const QAbstractButton *>(w)->text().isEmpty() ? 0 : w->sizeHint().width();
    if (const auto *b = qobject_cast<const QPushButton *>(w))
        return b->text().isEmpty() ? 0 : fm.horizontalAdvance(sinAtajo(b->text())) + 8;
    if (const auto *c = qobject_cast<const QComboBox *>(w)) {
        int mayor = 0;
        // The widest item counts, not the current one, as any of them may be chosen: items of 40
        // and 70 px need 94.
        for (int i = 0; i < c->count(); ++i) mayor = std::max(mayor, fm.horizontalAdvance(c->itemText(i)));
        return mayor == 0 ? 0 : mayor + 24;  // the frame and the arrow
    }
    return 0;
}

// The height a label that wraps its caption needs for all its lines, 0 for any other control.
int altoNecesario(const QWidget *w) {
    const auto *l = qobject_cast<const QLabel *>(w);
    if (!l || !l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText) return 0;
    const QMargins m = l->contentsMargins();
    // The text wraps within what the margins leave. At least 1 px is passed on, to keep the
    // rectangle valid, and its height is large enough not to limit the lines.
    const int ancho = l->width() - m.left() - m.right() - 2 * l->margin();
    const QRect lineas = l->fontMetrics().boundingRect(QRect(0, 0, std::max(ancho, 1), 1 << 20),
                                                       Qt::TextWordWrap, sinAtajo(l->text()));
    return lineas.height() + m.top() + m.bottom() + 2 * l->margin();
}

}  // namespace

QStringList ProblemasDeGeometria(QWidget &ventana) {
    QStringList problemas;
    const QList<QWidget *> controles = ventana.findChildren<QWidget *>();
    for (QWidget *w : controles) {
        // The search also finds controls of child dialogs, which belong to another window.
        // isVisibleTo() leaves out controls hidden on their own or through a parent, without
        // needing the window on screen.
        if (w->window() != &ventana || !w->isVisibleTo(&ventana) || parteDeQt(w)) continue;
        QWidget *padre = w->parentWidget();
        // A frame without a title is a border some controls draw a little above themselves.
        const auto *borde = qobject_cast<const QGroupBox *>(w);
        // Both rectangles are in the parent's coordinates: in a parent 200 px wide, a control at x
        // 150 with width 60 ends at 210 and is reported.
        if (!(borde && borde->title().isEmpty()) && !padre->rect().contains(w->geometry()))
            problemas << nombre(w) + QStringLiteral(" sale de ") + nombre(padre) + QLatin1Char(' ') +
                             rect(w->geometry()) + QStringLiteral(" fuera de ") + rect(padre->rect());
        // Checked apart from the parent, since a control can fit in a parent that itself sticks
        // out of the window. Untitled frames are not exempt here.
        const QRect enVentana(w->mapTo(&ventana, QPoint(0, 0)), w->size());
        if (!ventana.rect().contains(enVentana))
            problemas << nombre(w) + QStringLiteral(" sale de la ventana ") + rect(enVentana);
        const int necesario = anchoNecesario(w);
        if (necesario > w->width())
            problemas << nombre(w) + QStringLiteral(" corta su texto: necesita ") +
                             QString::number(necesario) + QStringLiteral(" px y tiene ") +
                             QString::number(w->width());
        const int alto = altoNecesario(w);
        if (alto > w->height())
            problemas << nombre(w) + QStringLiteral(" corta su texto: necesita ") + QString::number(alto) +
                             QStringLiteral(" px de alto y tiene ") + QString::number(w->height());
    }
    // Controls of one container on top of each other; a menu or status bar has its own place.
    for (QWidget *padre : QList<QWidget *>{&ventana} + controles) {
        // The window was added to the list because findChildren() does not return it.
        if (padre->window() != &ventana || !padre->isVisibleTo(&ventana) || parteDeQt(padre) ||
            qobject_cast<QAbstractScrollArea *>(padre) || qobject_cast<QComboBox *>(padre))
            continue;
        QList<QWidget *> hijos;
        for (QWidget *h : padre->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (h->isVisibleTo(&ventana) && !h->isWindow() && !qobject_cast<QMenuBar *>(h) &&
                !qobject_cast<QStatusBar *>(h))
                hijos << h;
        // Each pair is compared once. Controls that merely touch do not intersect: one at x 0 with
        // width 50 ends at pixel 49, and its neighbour may start at 50.
        for (int i = 0; i < hijos.size(); ++i)
            for (int j = i + 1; j < hijos.size(); ++j)
                if (hijos[i]->geometry().intersects(hijos[j]->geometry()))
                    problemas << nombre(hijos[i]) + QStringLiteral(" y ") + nombre(hijos[j]) +
                                     QStringLiteral(" se superponen ") + rect(hijos[i]->geometry()) +
                                     QLatin1Char(' ') + rect(hijos[j]->geometry());
    }
    return problemas;
}

void MostrarEnPantalla(QWidget &ventana) {
    // Taken before show(), which may adjust the size of a window; the old size is then put back
    // and pending events are handled, so that layouts settle before anything is measured.
    const QSize propio = ventana.size();
    ventana.show();
    if (ventana.size() != propio) ventana.resize(propio);
    QCoreApplication::processEvents();
}

void CapturarVentana(QWidget &ventana, const QString &nombreArchivo) {
    // Without this variable no picture is written, so tests can call this unconditionally.
    const QString carpeta = qEnvironmentVariable("TRAMVALE_CAPTURAS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    ventana.grab().save(QDir(carpeta).filePath(nombreArchivo + QStringLiteral(".png")));
}

}  // namespace testsupport
