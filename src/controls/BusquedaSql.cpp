/*
 * Builds and reshapes the statements of a lookup search, and works out a few settings of its grid.
 * The functions keep no state and hand text from one to the next: a condition is made from the
 * typed text by CondicionTodasLasColumnas or CondicionUnaColumna and then appended by
 * UnirCondicion. Since that appends at the very end, a trailing ORDER BY has to be removed with
 * CortarOrderBy first.
 */
#include "controls/BusquedaSql.h"

#include "common/basFuncionesCompartidas.h"
#include "controls/CoincidenciaSql.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/SqlLike.h"
#include "platform/runtime/Conversions.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace BusquedaSql {

namespace {

// A typed backslash is found as itself on either database.
QString Like(const QString &campo, const QString &buscado, platform::db::Dialect dialecto) {
    // Only the typed text passes through the pattern helper. The column name goes in as it is and
    // must come from the program, not from the user.
    return campo + " LIKE " + platform::db::SqlLike::pattern('%' + buscado + '%', dialecto);
}

}  // namespace

QString UnirCondicion(const QString &sql, const QString &condicion, Qt::CaseSensitivity mayusculas) {
    const QString conector = sql.contains("WHERE", mayusculas) ? " AND " : " WHERE ";
    return sql + conector + condicion;
}

// AND binds tighter than OR: adding " AND c = 3" to "WHERE a = 1 OR b = 2" would narrow only the b
// = 2 part, so that statement gives false.
bool CondicionAcotaTodo(const QString &sql) {
    // The word boundaries keep ORDER or PROVEEDOR from counting as OR. An OR inside a quoted text
    // does count, which errs towards false.
    static const QRegularExpression liga(QStringLiteral(R"(\b(OR|UNION)\b)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return !sql.contains(liga);
}

QString CortarOrderBy(const QString &sql) {
    const auto posicion = sql.indexOf("ORDER BY", 0, Qt::CaseSensitive);
    return posicion < 0 ? sql : sql.left(posicion);
}

QString SinCaracteresInvalidos(const QString &texto) {
    return basFuncionesCompartidas::ReemplazarCaracteresInvalidos(texto, QStringLiteral("_"));
}

// True only when the setting is exactly "S" and the statement reads from a table whose name begins
// with clientes or proveedores, in any case, with a single space after "from".
bool ConsultaInicialVacia(const QString &traerBusquedaClientesVacia, const QString &sql) {
    const QString minusculas = sql.trimmed().toLower();
    return traerBusquedaClientesVacia == "S" &&
           (minusculas.contains("from clientes") || minusculas.contains("from proveedores"));
}

// The text is checked and read by the regional rules but written with a point, because a decimal
// comma would split the value in SQL.
QString NumeroSql(const QString &texto) {
    if (!platform::IsNumeric(texto)) return {};
    return QString::fromStdString(platform::toDecimalNumber(texto).plainText('.'));
}

// Sorts a column type by how it is searched: Numerico with "=", Texto with LIKE, and Otro, dates
// among them, not at all.
ClaseCampo Clase(int t) {
    namespace T = platform::db::AdoType;
    if ((t >= T::SmallInt && t <= T::Currency) || t == T::Decimal || (t >= T::TinyInt && t <= 21) ||
        t == T::Binary || t == T::Numeric || t == 204 || t == T::LongVarBinary)
        return ClaseCampo::Numerico;
    if (t == 129 || t == T::WChar || (t >= T::VarChar && t <= T::LongVarWChar)) return ClaseCampo::Texto;
    return ClaseCampo::Otro;
}

// Joins the comparisons with OR, numbers first. Searching "12" over a text column Nombre and a
// number column Codigo gives Codigo = 12 OR the LIKE on Nombre; searching "ana" leaves only the
// LIKE.
QString CondicionTodasLasColumnas(const std::vector<Columna> &columnas, const QString &buscado,
                                  platform::db::Dialect dialecto) {
    const QString numero = NumeroSql(buscado);
    const bool jet = dialecto == platform::db::Dialect::Jet;
    QStringList numeros, textos, nombres;
    for (const Columna &columna : columnas) {
        switch (Clase(columna.tipo)) {
            case ClaseCampo::Numerico:
                // Number columns are skipped when the text is no number, as there is nothing to
                // compare; IdActividad is left out in every case.
                if (!numero.isEmpty() && columna.nombre != "IdActividad")
                    numeros << columna.nombre + " = " + numero;
                break;
            case ClaseCampo::Texto:
                nombres << columna.nombre;
                // On Jet the quick condition stands before the LIKE, and the parentheses hold the
                // pair together within the list of ORs.
                textos << (jet ? '(' + CoincidenciaSql::PuedeContener({columna.nombre}, buscado) + " AND " +
                                     Like(columna.nombre, buscado, dialecto) + ')'
                               : Like(columna.nombre, buscado, dialecto));
                break;
            case ClaseCampo::Otro:
                break;
        }
    }
    // On the Jet file one quick look at every text column of the row comes first: most rows stop
    // there.
    if (jet && textos.size() > 1)
        textos = QStringList{'(' + CoincidenciaSql::PuedeContener(nombres, buscado) + " AND (" +
                             textos.join(QStringLiteral(" OR ")) + "))"};
    const QStringList todas = numeros + textos;
    // No column can hold the text (a word among numbers only): nothing matches, rather than an
    // empty "()" that the database refuses.
    return todas.isEmpty() ? QStringLiteral(" (1=2)") : " ( " + todas.join(QStringLiteral(" OR ")) + ")";
}

QString CondicionUnaColumna(const QString &orderField, const QString &buscado,
                            platform::db::Dialect dialecto) {
    // The Jet file's LIKE looks quickly at each row's bytes itself: the text stays the one LIKE.
    return " (" + Like(orderField, buscado, dialecto) + ")";
}

QString CambiarNombresColumnas(const QString &sql) {
    // The first 190 characters stay as they are. Beyond them the replacement is case-sensitive and
    // applies to any occurrence, even inside a longer word; a name that straddles the cut is not
    // replaced.
    constexpr int intacto = 190;
    QString resto = sql.mid(intacto);
    resto.replace("RFC", "CUIT").replace("Región", "Localidad").replace("IFE", "NroDocumento");
    return sql.left(intacto) + resto;
}

// A different column starts at "ASC". The same column alternates, and any previous value other
// than "ASC", empty included, gives "ASC".
QString DireccionOrden(const QString &direccionAnterior, const QString &columnaAnterior,
                       const QString &campo) {
    if (campo != columnaAnterior) return "ASC";
    return direccionAnterior == "ASC" ? "DESC" : "ASC";
}

// One row height is added to that of the rows, and 50 taken off. With rows of 300, 5 rows give 300
// + 1500 - 50 = 1750, while 12 rows make 3600 and return the maximum, 3435.
int AltoGrilla(int altoFila, long filas) {
    constexpr int maximo = 3435;
    const long alto = static_cast<long>(altoFila) * filas;
    return alto > maximo ? maximo : static_cast<int>(altoFila + alto - 50);
}

// Rounds the setting to a whole size and raises small ones: "12" stays 12, "6" becomes 8.
int TamanioFuente(const QString &valor) {
    const int tamanio = static_cast<int>(platform::Round(platform::Val(valor)));
    return std::max(8, tamanio);
}

}  // namespace BusquedaSql
