// The texts of the writes of recordset rows: one for each table, kind and set of columns, and no
// more kept than the limit, however many sets of edited columns a program that runs for days meets.
#include "platform/db/odbc/OdbcWriteTexts.h"

#include <gtest/gtest.h>

#include <functional>

using platform::db::odbc::WriteTexts;

namespace {

TEST(OdbcWriteTexts, EachSetOfColumnsHasItsTextAndNoMoreThanTheLimitAreKept) {
    constexpr qsizetype limite = 6;
    const QString tabla = QStringLiteral("Clientes");
    const QStringList clave{QStringLiteral("IdCliente")};
    const struct {
        const char *tipo;
        std::function<QString(WriteTexts &, const QStringList &columnas)> texto;
        const char *esperado;  // for the column "C7"
    } casos[] = {
        {"insert", [&](WriteTexts &t, const QStringList &c) { return t.insert(tabla, c); },
         "INSERT INTO `Clientes` (`C7`) VALUES (?)"},
        {"insert of 3 rows", [&](WriteTexts &t, const QStringList &c) { return t.insert(tabla, c, 3); },
         "INSERT INTO `Clientes` (`C7`) VALUES (?), (?), (?)"},
        {"update", [&](WriteTexts &t, const QStringList &c) { return t.update(tabla, c, clave); },
         "UPDATE `Clientes` SET `C7` = ? WHERE `IdCliente` <=> ?"},
        {"count", [&](WriteTexts &t, const QStringList &c) { return t.count(tabla, c); },
         "SELECT COUNT(*) FROM `Clientes` WHERE `C7` <=> ?"},
        {"delete", [&](WriteTexts &t, const QStringList &c) { return t.remove(tabla, c); },
         "DELETE FROM `Clientes` WHERE `C7` <=> ?"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.tipo);
        WriteTexts textos(limite);
        // What every save writes, between the sets a clerk's edits make once each.
        const QStringList deCadaVez{QStringLiteral("Nombre"), QStringLiteral("Saldo")};
        const QString frecuente = caso.texto(textos, deCadaVez);
        for (int i = 0; i < 2000; ++i) {
            const QStringList columnas{QStringLiteral("C%1").arg(i)};
            const QString texto = caso.texto(textos, columnas);
            if (i == 7) {
                EXPECT_EQ(texto, QLatin1String(caso.esperado));
            }
            // Asked again with a list of its own holding the same names: the same text.
            EXPECT_EQ(caso.texto(textos, QStringList{QStringLiteral("C%1").arg(i)}), texto) << i;
            EXPECT_EQ(caso.texto(textos, deCadaVez), frecuente) << i;
            // Every text counts, those of one table too: the kept sets of a table never grow past it.
            ASSERT_EQ(textos.size(), std::min<qsizetype>(i + 2, limite)) << i;
        }
        textos.clear();
        EXPECT_EQ(textos.size(), 0);
    }
}

}  // namespace
