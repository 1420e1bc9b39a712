#include "common/clsIdiomas.h"

#include "common/basFuncionesCompartidas.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/files/Paths.h"
#include "platform/runtime/ErrorState.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>
#include <array>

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

void clsIdiomas::Traducir(QWidget *oForm) {
    if (!oForm || m_idIdioma == -1 || m_idIdioma == 1) return;
    auto traducir = [this](const QString &t) { return dejarComoEsta(t) ? t : Idioma(t); };
    try {
        oForm->setWindowTitle(Idioma(oForm->windowTitle()));
        for (QObject *child : oForm->findChildren<QObject *>()) {
            if (auto *b = qobject_cast<QAbstractButton *>(child))
                b->setText(traducir(b->text()));
            else if (auto *l = qobject_cast<QLabel *>(child))
                l->setText(traducir(l->text()));
            else if (auto *g = qobject_cast<QGroupBox *>(child))
                g->setTitle(traducir(g->title()));
            else if (auto *e = qobject_cast<QLineEdit *>(child))
                e->setText(traducir(e->text()));
            else if (auto *m = qobject_cast<QMenu *>(child))
                m->setTitle(traducir(m->title()));
            else if (auto *a = qobject_cast<QAction *>(child); a && !a->isSeparator())
                a->setText(traducir(a->text()));
        }
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();  // what was translated stays
    }
}
