/*
 * Translates column types both ways: a Jet type name becomes the declaration a SQLite column is
 * created with, and a declared type read from SQLite becomes the ADO type and size reported for
 * it. Both directions share one table, so a declaration written from it must also be found on the
 * way back, either as a key of the same table or in a branch that runs before the lookup. Texts
 * and decimals are handled outside the table because their declarations carry sizes.
 */
#include "platform/db/jet/JetColumnTypes.h"

#include "platform/db/AdoTypes.h"

#include <QHash>

namespace platform::db::JetColumnTypes {

namespace {

constexpr long kMemoSize = 536870910;

// The declaration goes to SQLite; adoType and size are what a column so declared reports.
struct Mapping {
    const char *declaration;
    int adoType;
    long size;
};

// Declarations chosen so that SQLite's type affinity fits the value kept.
const QHash<QString, Mapping> &jetMappings() {
    // Built at the first call and kept. Keys are upper case and matched exactly, so callers
    // convert the name first.
    static const QHash<QString, Mapping> map = {
        {"LONG", {"INTEGER", AdoType::Integer, 4}},
        {"INTEGER", {"INTEGER", AdoType::Integer, 4}},
        {"INT", {"INTEGER", AdoType::Integer, 4}},
        {"INTEGER4", {"INTEGER", AdoType::Integer, 4}},
        {"SHORT", {"SMALLINT", AdoType::SmallInt, 2}},
        {"SMALLINT", {"SMALLINT", AdoType::SmallInt, 2}},
        {"INTEGER2", {"SMALLINT", AdoType::SmallInt, 2}},
        {"BYTE", {"TINYINT", AdoType::UnsignedTinyInt, 1}},
        {"TINYINT", {"TINYINT", AdoType::UnsignedTinyInt, 1}},
        {"INTEGER1", {"TINYINT", AdoType::UnsignedTinyInt, 1}},
        {"CURRENCY", {"CURRENCY", AdoType::Currency, 8}},
        {"MONEY", {"CURRENCY", AdoType::Currency, 8}},
        {"DOUBLE", {"DOUBLE", AdoType::Double, 8}},
        {"FLOAT", {"DOUBLE", AdoType::Double, 8}},
        {"FLOAT8", {"DOUBLE", AdoType::Double, 8}},
        {"NUMBER", {"DOUBLE", AdoType::Double, 8}},
        {"SINGLE", {"SINGLE", AdoType::Single, 4}},
        {"REAL", {"SINGLE", AdoType::Single, 4}},
        {"FLOAT4", {"SINGLE", AdoType::Single, 4}},
        {"DATETIME", {"DATETIME", AdoType::Date, 8}},
        {"DATE", {"DATETIME", AdoType::Date, 8}},
        {"TIME", {"DATETIME", AdoType::Date, 8}},
        {"TIMESTAMP", {"DATETIME", AdoType::Date, 8}},
        {"BIT", {"BIT", AdoType::Boolean, 2}},
        {"YESNO", {"BIT", AdoType::Boolean, 2}},
        {"LOGICAL", {"BIT", AdoType::Boolean, 2}},
        {"BOOLEAN", {"BIT", AdoType::Boolean, 2}},
        {"MEMO", {"TEXT", AdoType::LongVarWChar, kMemoSize}},
        {"LONGTEXT", {"TEXT", AdoType::LongVarWChar, kMemoSize}},
        {"LONGCHAR", {"TEXT", AdoType::LongVarWChar, kMemoSize}},
        {"NOTE", {"TEXT", AdoType::LongVarWChar, kMemoSize}},
        {"LONGBINARY", {"BLOB", AdoType::LongVarBinary, 1073741823}},
        {"OLEOBJECT", {"BLOB", AdoType::LongVarBinary, 1073741823}},
        {"IMAGE", {"BLOB", AdoType::LongVarBinary, 1073741823}},
        {"BLOB", {"BLOB", AdoType::LongVarBinary, 1073741823}},
    };
    return map;
}

// Expects an upper-case name. TEXT counts as a sized text here, and fromDeclaration has to tell it
// from a memo.
bool isTextType(const QString &upper) {
    return upper == "TEXT" || upper == "VARCHAR" || upper == "CHAR" || upper == "CHARACTER" ||
           upper == "NVARCHAR" || upper == "NCHAR" || upper == "STRING" || upper == "ALPHANUMERIC";
}

}  // namespace

std::optional<QString> sqliteDeclaration(const QString &jetType, const QStringList &sizes) {
    const QString upper = jetType.toUpper();
    if (isTextType(upper)) {
        // A Jet TEXT without a size is a 255-character text.
        const QString size = sizes.isEmpty() ? QStringLiteral("255") : sizes.first();
        // TEXT(50) becomes VARCHAR(50) COLLATE NOCASE. It is never declared as TEXT, which
        // fromDeclaration reads back as a memo.
        return QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(size);
    }
    // Precision and scale are both kept: sizes 18 and 4 give DECIMAL(18,4).
    if (upper == "DECIMAL" || upper == "NUMERIC") {
        return sizes.isEmpty() ? QStringLiteral("DECIMAL")
                               : QStringLiteral("DECIMAL(%1)").arg(sizes.join(','));
    }
    const auto it = jetMappings().find(upper);
    // Nothing tells the caller to leave the type as it was written.
    if (it == jetMappings().end()) return std::nullopt;
    QString decl = QLatin1String(it->declaration);
    if (decl == "TEXT") decl += QStringLiteral(" COLLATE NOCASE");
    return decl;
}

std::optional<AdoColumnType> fromDeclaration(const QString &declaredType) {
    if (declaredType.isEmpty()) return std::nullopt;
    QString upper = declaredType.toUpper().trimmed();
    long size = 0;
    // For VARCHAR(50) COLLATE NOCASE the size is 50 and the name VARCHAR. Of DECIMAL(18,4) only
    // the 18 is read, and a size that is not a number counts as 0.
    const auto paren = upper.indexOf('(');
    if (paren >= 0) {
        size = upper.mid(paren + 1, upper.indexOf(')') - paren - 1).section(',', 0, 0).trimmed().toLong();
        upper = upper.left(paren).trimmed();
    }
    // Drops what follows the type name, so TEXT COLLATE NOCASE is looked up as TEXT.
    upper = upper.section(' ', 0, 0);
    // TEXT(50) is a sized text, but a bare TEXT falls through to the memo below. A text type
    // without a usable size reports 255.
    if (isTextType(upper) && (paren >= 0 || upper != "TEXT"))
        return AdoColumnType{AdoType::VarWChar, size > 0 ? size : 255};
    if (upper == "TEXT" || upper == "CLOB") return AdoColumnType{AdoType::LongVarWChar, kMemoSize};
    // The declared precision is not used: any decimal reports 19.
    if (upper == "DECIMAL" || upper == "NUMERIC") return AdoColumnType{AdoType::Numeric, 19};
    if (upper == "BIGINT") return AdoColumnType{AdoType::BigInt, 8};
    const auto it = jetMappings().find(upper);
    if (it != jetMappings().end()) return AdoColumnType{it->adoType, it->size};
    // Anything else follows SQLite's affinity rules.
    if (upper.contains("INT")) return AdoColumnType{AdoType::Integer, 4};
    // Tested after INT, in the order SQLite's affinity rules use, so a name holding both counts as
    // an integer.
    if (upper.contains("CHAR") || upper.contains("CLOB")) return AdoColumnType{AdoType::VarWChar, 255};
    if (upper.contains("REAL") || upper.contains("FLOA") || upper.contains("DOUB"))
        return AdoColumnType{AdoType::Double, 8};
    return std::nullopt;
}

}  // namespace platform::db::JetColumnTypes
