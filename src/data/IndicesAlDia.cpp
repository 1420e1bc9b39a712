#include "data/IndicesAlDia.h"

#include "data/BloqueoNombrado.h"
#include "data/SchemaInstaller.h"
#include "platform/db/Connection.h"
#include "platform/db/EngineSyntax.h"
#include "platform/runtime/ErrorState.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <optional>

namespace data {

namespace {

// An index as the database holds it.
struct Existente {
    QStringList columnas;
    bool unico = false;
};

QString clave(const QString &tabla, const QString &indice) {
    return tabla.toLower() + '.' + indice.toLower();
}

// Every index of the database by table and name (the Jet file keeps an index under its table's
// name and its own, as the dialect writes it).
QHash<QString, Existente> Existentes(platform::db::Connection &conexion) {
    QHash<QString, Existente> todos;
    const platform::db::StoredResult leidos =
        conexion.driver().queryStored(conexion.syntax().indexCatalogueStatement());
    for (size_t r = 0; r < leidos.rows.size(); ++r) {
        Existente &indice =
            todos[clave(leidos.rows.value(r, 0).toString(), leidos.rows.value(r, 1).toString())];
        indice.unico = leidos.rows.value(r, 2).toLongLong() != 0;
        indice.columnas << leidos.rows.value(r, 3).toString();
    }
    return todos;
}

std::optional<Existente> Existe(const QHash<QString, Existente> &existentes,
                                const platform::db::EngineSyntax &sintaxis, const IndiceFamilia &indice) {
    const QString nombre = sintaxis.indexName(indice.tabla, indice.nombre);
    const auto hallado = existentes.constFind(clave(indice.tabla, nombre));
    if (hallado == existentes.constEnd()) return std::nullopt;
    return *hallado;
}

bool Igual(const Existente &existente, const IndiceFamilia &indice) {
    if (existente.unico != indice.unico || existente.columnas.size() != indice.columnas.size()) return false;
    for (qsizetype i = 0; i < indice.columnas.size(); ++i)
        if (existente.columnas[i].compare(indice.columnas[i], Qt::CaseInsensitive) != 0) return false;
    return true;
}

QString Tipo(const IndiceFamilia &indice) {
    return indice.unico ? QStringLiteral("UNIQUE INDEX ") : QStringLiteral("INDEX ");
}

// One statement where the engine has one that makes it whole or leaves it undone; else one
// transaction on the file, whose DDL is transactional. False when another copy made it meanwhile.
bool Rehacer(platform::db::Connection &conexion, const IndiceFamilia &indice, bool existe) {
    const QString deUnaVez = conexion.syntax().replaceIndexStatement(indice.tabla, indice.nombre,
                                                                     indice.columnas, indice.unico, existe);
    if (!deUnaVez.isEmpty()) {
        conexion.execute(deUnaVez);
        return true;
    }
    QStringList columnas;
    for (const QString &c : indice.columnas) columnas << '[' + c + ']';
    conexion.beginTrans();
    try {
        // Another copy may have made it while this one waited for the file.
        const std::optional<Existente> ahora = Existe(Existentes(conexion), conexion.syntax(), indice);
        if (ahora && Igual(*ahora, indice)) {
            conexion.rollbackTrans();
            return false;
        }
        if (ahora) conexion.execute("DROP INDEX [" + indice.nombre + "] ON [" + indice.tabla + "]");
        conexion.execute("CREATE " + Tipo(indice) + '[' + indice.nombre + "] ON [" + indice.tabla + "] (" +
                         columnas.join(QStringLiteral(", ")) + ")");
        conexion.commitTrans();
        return true;
    } catch (const platform::VbError &) {
        try {
            conexion.rollbackTrans();
        } catch (const platform::VbError &) {
            // A transaction the file could not end is undone by the file itself: the first failure
            // is the one to tell.
        }
        throw;
    }
}

}  // namespace

std::vector<IndiceFamilia> IndicesDefinidos(platform::db::Dialect dialecto) {
    static const QRegularExpression forma(
        QStringLiteral(R"(^CREATE\s+(UNIQUE\s+)?INDEX\s+(\w+)\s+ON\s+(\w+)\s*\(([^()]*)\)$)"),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<IndiceFamilia> indices;
    for (const QString &sentencia : schema::readStatements(schema::familyFile(dialecto))) {
        const QRegularExpressionMatch m = forma.match(sentencia.simplified());
        if (!m.hasMatch()) continue;
        IndiceFamilia indice{m.captured(2), m.captured(3), {}, !m.captured(1).isEmpty()};
        for (const QString &c : m.captured(4).split(',')) indice.columnas << c.trimmed();
        indices.push_back(std::move(indice));
    }
    return indices;
}

QStringList PonerIndicesAlDia(platform::db::Connection &conexion) {
    const platform::db::Dialect dialecto = conexion.dialect();
    const std::vector<IndiceFamilia> definidos = IndicesDefinidos(dialecto);
    // On the server one copy at a time: another that is at it now leaves nothing to this one.
    BloqueoNombrado bloqueo(conexion, QStringLiteral("Tramvale.Indices"), BloqueoNombrado::SinExigir{0});
    if (dialecto == platform::db::Dialect::MySql && !bloqueo.tomado()) return {};
    const QHash<QString, Existente> existentes = Existentes(conexion);
    QSet<QString> columnas;
    for (const platform::db::CatalogueColumn &c : conexion.columnCatalogue())
        columnas.insert(clave(c.table, c.column));
    QStringList hechos;
    for (const IndiceFamilia &indice : definidos) {
        const std::optional<Existente> existente = Existe(existentes, conexion.syntax(), indice);
        if (existente && Igual(*existente, indice)) continue;
        const bool todas = std::all_of(indice.columnas.begin(), indice.columnas.end(), [&](const QString &c) {
            return columnas.contains(clave(indice.tabla, c));
        });
        if (!todas) continue;
        if (Rehacer(conexion, indice, existente.has_value())) hechos << indice.nombre;
    }
    bloqueo.soltar();
    return hechos;
}

}  // namespace data
