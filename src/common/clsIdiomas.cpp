#include "common/clsIdiomas.h"

#include "common/basFuncionesCompartidas.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/files/Paths.h"
#include "platform/runtime/ErrorState.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>
#include <array>
#include <functional>

namespace {

// Texts holding any of these words are never translated: the family's name, its maker's and its
// other products'.
constexpr std::array<const char *, 8> kSinTraducir = {"VORN",    "QUENDAL", "SOFTWARE", "TERVOSK",
                                                      "TRAMELO", "ARVILO",  "QARVILO",  "TRAMVALE"};

bool sinTraducir(const QString &texto) {
    const QString upper = texto.toUpper();
    for (const char *word : kSinTraducir)
        if (upper.contains(QLatin1String(word))) return true;
    return false;
}

QString clave(const QString &texto) {
    return texto.toUpper().replace('\'', '*');
}

bool dejarComoEsta(const QString &texto) {
    const QString upper = texto.toUpper();
    return texto == QLatin1String("-") || upper == QLatin1String("VORN") || upper == QLatin1String("QUENDAL");
}

}  // namespace

clsIdiomas::clsIdiomas() = default;
clsIdiomas::~clsIdiomas() = default;

QString clsIdiomas::TextoConexion() {
    return platform::db::jetConnectionText(
        platform::Paths::join(platform::Paths::programFolder(), QStringLiteral("\\IDIOMAS.MDB")));
}

void clsIdiomas::setIdIdioma(const QString &lngIdIdioma) {
    bool ok = false;
    const long id = lngIdIdioma.trimmed().toLong(&ok);
    m_idIdioma = ok ? id : -1;
}

QString clsIdiomas::Buscar(const QString &texto) {
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT Traduccion FROM Idiomas_Equivalencias WHERE UCase(Texto) = ") +
                platform::db::SqlQuote::text(clave(texto)) + QStringLiteral(" AND idIdioma = ") +
                QString::number(m_idIdioma),
            *m_conexion);
    if (rs.EOF_()) return QString();
    return basFuncionesCompartidas::NullDefault(rs["Traduccion"].value(), QString());
}

QString clsIdiomas::Idioma(const QString &texto) {
    if (sinTraducir(texto)) return texto;
    m_conexion = std::make_unique<platform::db::Connection>();
    try {
        m_conexion->open(TextoConexion());
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();  // the query below reports the failure
    }
    QString resultado = Buscar(texto);
    if (resultado.isEmpty()) {
        QStringList piezas;
        for (const QString &palabra : texto.split(' ')) {
            const QString traducida = palabra.isEmpty() ? QString() : Buscar(palabra);
            piezas << (traducida.isEmpty() ? palabra : traducida);
        }
        resultado = piezas.join(' ');
    }
    return resultado.isEmpty() ? texto : resultado;
}

namespace {

using Traductor = std::function<QString(const QString &)>;

void traducirMenu(QMenu *menu, const Traductor &traducir) {
    menu->setTitle(traducir(menu->title()));
    for (QAction *accion : menu->actions()) {
        if (accion->isSeparator()) continue;
        if (QMenu *submenu = accion->menu())
            traducirMenu(submenu, traducir);
        else
            accion->setText(traducir(accion->text()));
    }
}

// Plain Qt widgets that only hold other controls of the window. A control of the program's own
// (the button bar, a selector) keeps its inner parts as they are: they are not the window's.
bool esContenedor(const QWidget *w) {
    static const QMetaObject *const contenedores[] = {
        &QWidget::staticMetaObject,    &QFrame::staticMetaObject,         &QGroupBox::staticMetaObject,
        &QTabWidget::staticMetaObject, &QStackedWidget::staticMetaObject, &QScrollArea::staticMetaObject,
        &QSplitter::staticMetaObject};
    for (const QMetaObject *tipo : contenedores)
        if (w->metaObject() == tipo) return true;
    return false;
}

// The controls of the kinds the translation touches: a typed input field's caption, option and
// command buttons, frames, labels, menus, and the text of a text box placed on the window. Check
// boxes, combo boxes and the insides of other controls are left as they are.
void traducirControles(QWidget *padre, const Traductor &traducir) {
    for (QObject *hijo : padre->children()) {
        auto *w = qobject_cast<QWidget *>(hijo);
        if (auto *barra = qobject_cast<QMenuBar *>(w)) {
            for (QAction *accion : barra->actions())
                if (QMenu *menu = accion->menu()) traducirMenu(menu, traducir);
            continue;
        }
        if (auto *menu = qobject_cast<QMenu *>(w)) {  // a pop-up menu of the window
            traducirMenu(menu, traducir);
            continue;
        }
        if (!w || w->isWindow()) continue;
        // A control of the program's own with a caption (the typed input field) shows it translated.
        if (w->metaObject()->indexOfProperty("Caption") >= 0) {
            w->setProperty("Caption", traducir(w->property("Caption").toString()));
        } else if (qobject_cast<QRadioButton *>(w) || qobject_cast<QPushButton *>(w)) {
            auto *b = static_cast<QAbstractButton *>(w);
            b->setText(traducir(b->text()));
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            l->setText(traducir(l->text()));
        } else if (auto *e = qobject_cast<QLineEdit *>(w);
                   e && w->metaObject() == &QLineEdit::staticMetaObject) {
            e->setText(traducir(e->text()));
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            g->setTitle(traducir(g->title()));
        }
        if (esContenedor(w)) traducirControles(w, traducir);
    }
}

}  // namespace

void clsIdiomas::Traducir(QWidget *oForm) {
    if (!oForm || m_idIdioma == -1 || m_idIdioma == 1) return;
    const Traductor traducir = [this](const QString &t) { return dejarComoEsta(t) ? t : Idioma(t); };
    try {
        oForm->setWindowTitle(Idioma(oForm->windowTitle()));
        traducirControles(oForm, traducir);
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();  // what was translated stays
    }
}
