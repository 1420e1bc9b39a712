/*
 * Answers small questions about the calendar and the file system: the length of a month, and
 * whether a folder or a matching file exists. Both path tests pass through Paths::resolve before
 * Qt sees the path. ExisteArchivo splits off the last part of the path, turns it into an
 * expression with patronArchivo and tries it on the files of the folder, so wildcards work only in
 * that last part.
 */
#include "common/basVornCommonSistema.h"

#include "platform/files/Paths.h"
#include "platform/runtime/Clock.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace basVornCommon {

int DiasDelMes(short mes, short &anio) {
    switch (mes) {
        case 2: {
            // Only February needs the year, so a year of 0 stays 0 for the other months.
            if (anio == 0) anio = static_cast<short>(platform::Clock::today().year());
            // 2024 and 2000 give 29 days, 1900 gives 28.
            const bool bisiesto = (anio % 4 == 0 && anio % 100 != 0) || anio % 400 == 0;
            return bisiesto ? 29 : 28;
        }
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        case 1:
        case 3:
        case 5:
        case 7:
        case 8:
        case 10:
        case 12:
            return 31;
        default:
            return 0;
    }
}

bool ExisteDirectorio(const QString &ruta) {
    if (ruta.isEmpty()) return false;
    return QFileInfo(platform::Paths::resolve(ruta)).isDir();
}

namespace {

// A Windows file pattern: "*" any run of characters, "?" one character, the rest literal.
QRegularExpression patronArchivo(const QString &patron) {
    QString expresion;
    for (const QChar c : patron) {
        if (c == '*')
            expresion += QStringLiteral(".*");
        else if (c == '?')
            expresion += '.';
        else
            expresion += QRegularExpression::escape(QString(c));
    }
    // "a*.txt" becomes "a.*\.txt" and must cover the whole name, so "ba1.txt" does not match.
    return QRegularExpression(QRegularExpression::anchoredPattern(expresion),
                              QRegularExpression::CaseInsensitiveOption);
}

}  // namespace

bool ExisteArchivo(const QString &ruta) {
    QString camino = ruta;
    camino.replace('\\', '/');
    // "datos\x*.txt" gives the folder "datos" and the pattern "x*.txt". Without a separator the
    // index is -1, so the whole text is the pattern and the folder is "."; "datos/" leaves no
    // pattern and gives false.
    const int barra = camino.lastIndexOf('/');
    const QString patron = camino.mid(barra + 1);
    if (patron.isEmpty()) return false;
    const QString carpeta = barra < 0    ? QStringLiteral(".")
                            : barra == 0 ? QStringLiteral("/")
                                         : camino.left(barra);
    const QDir dir(platform::Paths::resolve(carpeta));
    if (!dir.exists()) return false;
    const QRegularExpression re = patronArchivo(patron);
    const QStringList archivos = dir.entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &nombre : archivos)
        if (re.match(nombre).hasMatch()) return true;
    return false;
}

}  // namespace basVornCommon
