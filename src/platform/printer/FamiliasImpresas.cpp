#include "platform/printer/FamiliasImpresas.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <mutex>
#include <set>

namespace platform::printer::FamiliasImpresas {

namespace {

const QString kMono = QStringLiteral("Liberation Mono");
const QString kSerif = QStringLiteral("Liberation Serif");
const QString kCondensada = QStringLiteral("DejaVu Sans Condensed");

// The Liberation families have the advance widths and line heights of Courier New, Arial and Times
// New Roman; MS Sans Serif and MS Serif are Windows' Helvetica and Times, whose widths Arial and Times
// New Roman keep. No installable family has Tahoma's metrics: DejaVu Sans Condensed comes closest in
// width, bold or not. The generic names are those an HTML page's styles end with.
const struct {
    const char *nombre;
    const QString &familia;
} kTabla[] = {
    {"Courier New", kMono},
    {"Courier", kMono},
    {"monospace", kMono},
    {"Liberation Mono", kMono},
    {"Arial", kFamiliaSustituta},
    {"Helvetica", kFamiliaSustituta},
    {"MS Sans Serif", kFamiliaSustituta},
    {"Microsoft Sans Serif", kFamiliaSustituta},
    {"sans-serif", kFamiliaSustituta},
    {"Liberation Sans", kFamiliaSustituta},
    {"Times New Roman", kSerif},
    {"Times", kSerif},
    {"MS Serif", kSerif},
    {"serif", kSerif},
    {"Liberation Serif", kSerif},
    {"Tahoma", kCondensada},
    {"DejaVu Sans Condensed", kCondensada},
};

const QString *buscar(const QString &nombre) {
    const QString limpio = nombre.trimmed();
    for (const auto &e : kTabla)
        if (limpio.compare(QLatin1String(e.nombre), Qt::CaseInsensitive) == 0) return &e.familia;
    return nullptr;
}

std::mutex g_mutex;
Aviso g_aviso;
std::set<QString> g_dichos;     // unknown names already said, in lower case
std::set<QString> g_revisadas;  // families whose installation was looked at

void avisar(const QString &texto) {
    Aviso aviso;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        aviso = g_aviso;
    }
    // Never under the lock: the log may measure a text too.
    if (aviso) aviso(texto);
}

void avisarDesconocida(const QString &nombre) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_dichos.insert(nombre.toLower()).second) return;
    }
    avisar(QStringLiteral("La fuente \"") + nombre +
           QStringLiteral("\" no se conoce para imprimir: se imprime con ") + kFamiliaSustituta);
}

// A family that is not installed would be drawn with whatever the font configuration offers. The
// font database lists the installed fonts under their own names, aliases left aside.
void revisarInstalada(const QString &familia, const QString &nombre) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_revisadas.count(familia)) return;
    }
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return;
    const bool instalada = QFontDatabase::families().contains(familia, Qt::CaseInsensitive);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_revisadas.insert(familia).second) return;
    }
    if (!instalada)
        avisar(QStringLiteral("La fuente ") + familia +
               QStringLiteral(" no está instalada (la instala scripts/setup): lo impreso en \"") + nombre +
               QStringLiteral("\" puede quedar corrido"));
}

// A name of no known font: the fallback, said once.
const QString &sustituta(const QString &nombre) {
    avisarDesconocida(nombre);
    revisarInstalada(kFamiliaSustituta, nombre);
    return kFamiliaSustituta;
}

}  // namespace

QString familia(const QString &nombre) {
    if (const QString *f = buscar(nombre)) {
        revisarInstalada(*f, nombre.trimmed());
        return *f;
    }
    return sustituta(nombre.trimmed());
}

QString familia(const QStringList &nombres) {
    for (const QString &nombre : nombres)
        if (buscar(nombre)) return familia(nombre);
    return sustituta(nombres.isEmpty() ? QString() : nombres.first().trimmed());
}

void establecerAviso(Aviso aviso) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_aviso = std::move(aviso);
}

}  // namespace platform::printer::FamiliasImpresas
