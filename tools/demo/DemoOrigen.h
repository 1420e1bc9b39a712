#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace platform::db {
class Connection;
}

// What the demo installation checks before it makes anything, and what it takes back when it
// fails half way.
namespace demo {

// Why the server of an ODBC data source cannot receive the family database, or an empty text:
// table names must be compared without regard to case (lower_case_table_names=1), and the
// database must not hold family tables yet.
QString motivoParaRechazarOrigen(const QString &dsn, int lowerCaseTableNames,
                                 const QStringList &tablasDeLaFamilia);
// Asks the data source's server and throws VbError with that reason.
void comprobarOrigen(platform::db::Connection &connection, const QString &dsn);

// What exists before a run: the files and folders under a folder and, with a data source, its
// tables and routines. deshacer() removes whatever appeared since.
class Rastro {
public:
    Rastro(const QString &carpeta, const QString &dsn);
    void deshacer() const;

private:
    QString m_carpeta;
    bool m_carpetaExistia;
    QSet<QString> m_archivos;
    QString m_dsn;
    QSet<QString> m_tablas;
    QSet<QString> m_rutinas;
};

}  // namespace demo
