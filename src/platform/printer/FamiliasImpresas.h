#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The installed families that draw the fonts printed pages name. Layouts, reports and certificates
// store Windows font names; each is drawn with one family of the same metrics that scripts/setup
// installs, asked for by that family's own name: whatever other fonts a machine has and however
// its font configuration aliases the Windows names, a printed field stays where it was.
namespace platform::printer::FamiliasImpresas {

// What draws a name that is no font of the table.
inline const QString kFamiliaSustituta = QStringLiteral("Liberation Sans");

// The family that draws the font name (without regard to case and outer blanks). A name of no
// known font is drawn with kFamiliaSustituta, and said once in the activity log.
QString familia(const QString &nombre);
// The family of the first known name of a list, as a page's style names them ("Verdana, Arial,
// sans-serif"); with none known, kFamiliaSustituta, said once for the first name.
QString familia(const QStringList &nombres);

// Where the lines for the activity log go (nowhere until installed): an unknown name, a family
// that is not installed. Each is said once in the life of the program.
using Aviso = std::function<void(const QString &texto)>;
void establecerAviso(Aviso aviso);

}  // namespace platform::printer::FamiliasImpresas
