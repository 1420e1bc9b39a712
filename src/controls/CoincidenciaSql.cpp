#include "controls/CoincidenciaSql.h"

#include "platform/db/SqlQuote.h"

namespace CoincidenciaSql {

namespace {

// MySQL compares by the column's collation, which folds accents ("cordoba" would find "Córdoba"):
// both sides are made utf8mb4 text compared by bytes.
QString Binario(const QString &funcion, const QString &expresion) {
    return funcion + "(CONVERT(" + expresion + " USING utf8mb4)) COLLATE utf8mb4_bin";
}

}  // namespace

QString Contiene(platform::db::Dialect dialecto, const QString &columna, const QString &texto) {
    const QString valor = platform::db::SqlQuote::text(texto);
    if (dialecto == platform::db::Dialect::Jet) return "InStr(" + columna + ", " + valor + ") > 0";
    QString condicion;
    for (const QString &funcion : {QStringLiteral("LOWER"), QStringLiteral("UPPER")}) {
        if (!condicion.isEmpty()) condicion += " OR ";
        condicion += "INSTR(" + Binario(funcion, columna) + ", " + Binario(funcion, valor) + ") > 0";
    }
    return condicion;
}

QString Igual(const QString &columna, double numero) {
    // An exponent makes the literal a double on MySQL too, and 17 digits give back the very double.
    return columna + " = " + QString::number(numero, 'e', 16);
}

bool Comparable(int adoType) {
    namespace T = platform::db::AdoType;
    return adoType != T::Binary && adoType != T::LongVarBinary && adoType != 204;
}

}  // namespace CoincidenciaSql
