/*
 * Turns away a database that cannot take the family tables, and undoes a run that failed part way.
 * comprobarOrigen collects the facts from the server and leaves the decision to
 * motivoParaRechazarOrigen, which works on plain values and needs no connection. A Rastro has to
 * be built before the run writes its first file or table, because deshacer treats whatever is
 * absent from that snapshot as made by the run and deletes it.
 */
#include "demo/DemoOrigen.h"

#include "data/SchemaInstaller.h"
#include "platform/db/Connection.h"
#include "platform/runtime/ErrorState.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <algorithm>

namespace demo {

namespace {

constexpr long kOrigenNoApto = 5;  // VB's "invalid procedure call or argument"

// The names of the family's tables, as schema/ creates them.
QStringList tablasFamilia() {
    // The name must stand unquoted on the same line as CREATE TABLE: "create table Marcas (" gives
    // Marcas.
    static const QRegularExpression crear(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+(\w+))"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList nombres;
    for (const QString &sentencia :
         schema::readStatements(schema::familyFile(platform::db::Dialect::MySql))) {
        // Without the multiline option, ^ matches only at the start of the text, so each line is
        // tried by itself. A statement that opens with comment lines still gives its table name.
        for (const QString &linea : sentencia.split('\n'))
            if (const auto m = crear.match(linea); m.hasMatch()) nombres << m.captured(1).toLower();
    }
    return nombres;
}

// Keeps the first column of each row as text; no rows give an empty list.
QStringList columna(platform::db::Connection &c, const QString &sql) {
    QStringList valores;
    for (const auto &fila : c.driver().query(sql).rows) valores << fila.front().toString();
    return valores;
}

QStringList tablas(platform::db::Connection &c) {
    return columna(
        c,
        QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE()"));
}

// Each entry is the routine type, a space and the name, as in "PROCEDURE x". deshacer cuts it at
// the first space to build its DROP, so the two must change together.
QStringList rutinas(platform::db::Connection &c) {
    return columna(
        c, QStringLiteral("SELECT CONCAT(routine_type, ' ', routine_name) FROM information_schema.routines "
                          "WHERE routine_schema = DATABASE()"));
}

// Lists folders as well as files, hidden ones included. The paths start with carpeta as it was
// given, so two listings can be compared only if both use the same text for it.
QStringList archivosBajo(const QString &carpeta) {
    QStringList rutas;
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) rutas << it.next();
    return rutas;
}

}  // namespace

// The case setting is tested first, so a server that fails both tests is reported for the setting.
// Both 0 and 2 are refused. At most three table names are quoted in the second message.
QString motivoParaRechazarOrigen(const QString &dsn, int lowerCaseTableNames,
                                 const QStringList &tablasDeLaFamilia) {
    if (lowerCaseTableNames != 1)
        return QStringLiteral(
                   "El servidor del origen de datos %1 tiene lower_case_table_names=%2. Tramvale escribe los "
                   "nombres "
                   "de las tablas sin distinguir mayúsculas de minúsculas y necesita "
                   "lower_case_table_names=1: "
                   "agréguelo en la sección [mysqld] de la configuración del servidor antes de crear sus "
                   "bases "
                   "(en un servidor con datos, sólo se puede cambiar volcando y recargando las bases). No se "
                   "creó "
                   "nada.")
            .arg(dsn)
            .arg(lowerCaseTableNames);
    if (!tablasDeLaFamilia.isEmpty())
        return QStringLiteral(
                   "La base de datos del origen de datos %1 ya tiene las tablas de la familia (%2...). "
                   "make_demo no "
                   "sobrescribe una base: indique un origen de datos cuya base esté vacía. No se creó nada.")
            .arg(dsn, tablasDeLaFamilia.mid(0, 3).join(QStringLiteral(", ")));
    return QString();
}

void comprobarOrigen(platform::db::Connection &c, const QString &dsn) {
    const int minusculas =
        c.driver().query(QStringLiteral("SELECT @@lower_case_table_names")).rows.front().front().toInt();
    const QStringList familia = tablasFamilia();
    QStringList presentes;
    // tablasFamilia gives lower-case names, so the server's are lowered for the comparison only;
    // the message shows them as the server spells them.
    for (const QString &tabla : tablas(c))
        if (familia.contains(tabla.toLower())) presentes << tabla;
    const QString motivo = motivoParaRechazarOrigen(dsn, minusculas, presentes);
    if (!motivo.isEmpty()) throw platform::VbError(kOrigenNoApto, motivo);
}

Rastro::Rastro(const QString &carpeta, const QString &dsn)
    : m_carpeta(carpeta), m_carpetaExistia(QFileInfo::exists(carpeta)), m_dsn(dsn) {
    for (const QString &ruta : archivosBajo(carpeta)) m_archivos.insert(ruta);
    // With no data source the table and routine sets stay empty, and deshacer skips the database
    // altogether.
    if (dsn.isEmpty()) return;
    platform::db::Connection c;
    c.open(QStringLiteral("DSN=") + dsn + ';');
    for (const QString &t : tablas(c)) m_tablas.insert(t);
    for (const QString &r : rutinas(c)) m_rutinas.insert(r);
}

// The database is cleaned first and the folder second. A VbError in the first part is caught, so
// the files are still removed when the server cannot be reached.
void Rastro::deshacer() const {
    if (!m_dsn.isEmpty()) {
        try {
            platform::db::Connection c;
            c.open(QStringLiteral("DSN=") + m_dsn + ';');
            // The tables are dropped in whatever order the server lists them, and MySQL would
            // refuse to drop one that another still references. The setting lasts only for this
            // connection's session.
            c.execute(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0"));
            for (const QString &t : tablas(c))
                if (!m_tablas.contains(t)) c.execute(QStringLiteral("DROP TABLE `%1`").arg(t));
            for (const QString &r : rutinas(c))
                if (!m_rutinas.contains(r))
                    c.execute(QStringLiteral("DROP %1 `%2`").arg(r.section(' ', 0, 0), r.section(' ', 1)));
        } catch (const platform::VbError &e) {
            // The failure that stopped the run is the one to report; this one is only recorded.
            platform::ErrorState::set(e);
        }
    }
    // A folder that the run itself created goes with everything in it, so no comparison is needed.
    if (!m_carpetaExistia) {
        QDir(m_carpeta).removeRecursively();
        return;
    }
    QStringList nuevos;
    for (const QString &ruta : archivosBajo(m_carpeta))
        if (!m_archivos.contains(ruta)) nuevos << ruta;
    // Deepest first, so a folder made by the run is empty when its turn comes.
    std::sort(nuevos.begin(), nuevos.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    // Length stands in for depth: a path begins with its folder's path and is therefore longer, so
    // "/d/a/b.txt" goes before "/d/a". rmdir removes only empty folders.
    for (const QString &ruta : nuevos) {
        if (QFileInfo(ruta).isDir())
            QDir().rmdir(ruta);
        else
            QFile::remove(ruta);
    }
}

}  // namespace demo
