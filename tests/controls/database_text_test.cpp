// The auto-completing text: what each key does to the text and its selection, over a database
// file of the test's own.
#include "Teclado.h"
#include "controls/DatabaseText.h"
#include "controls/PropertyBag.h"
#include "data/SchemaInstaller.h"
#include "platform/db/Connection.h"
#include "support/Captura.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QLineEdit>

namespace {

class Completar : public ::testing::Test {
protected:
    void SetUp() override {
        platform::db::Connection c;
        schema::createJetDatabase(c, dir.file("Nombres.mdb"));
        c.execute("CREATE TABLE Apellidos (Id LONG, Apellido TEXT(50))");
        c.execute("INSERT INTO Apellidos VALUES (1, 'Lopez')");
        c.execute("INSERT INTO Apellidos VALUES (2, 'Lorenzo')");
        c.execute("INSERT INTO Apellidos VALUES (3, 'O''Brien')");
        c.execute("CREATE TABLE Mayusculas (Apellido TEXT(50))");
        c.execute("INSERT INTO Mayusculas VALUES ('LOPEZ')");
    }
    void Conectar(DatabaseText &t, const QString &tabla = "Apellidos", const QString &campo = "Apellido") {
        t.SetDataPassword("secreto");
        t.SetDataTable(tabla);
        t.SetDataField(campo);
        t.SetDataBase(dir.file("Nombres.mdb"));
    }
    // Types each character ('\b' is Backspace) into the box as the keyboard would.
    static void Teclear(DatabaseText &t, const QString &teclas) {
        for (QChar c : teclas) {
            if (c == '\b')
                teclado::Pulsar(t.txtData, Qt::Key_Backspace, QString(QChar(8)));
            else
                teclado::Pulsar(t.txtData, c.toUpper().unicode(), QString(c));
        }
    }
    // The text with the selection in brackets and the caret as "|" where nothing is selected.
    static QString Estado(const DatabaseText &t) {
        QString texto = t.txtData->text();
        if (t.txtData->hasSelectedText()) {
            const int inicio = t.txtData->selectionStart();
            return texto.left(inicio) + '[' + texto.mid(inicio) + ']';
        }
        return texto.insert(t.txtData->cursorPosition(), '|');
    }
    testsupport::TempDir dir;
};

TEST_F(Completar, EachKeyProposesTheFirstStoredValue) {
    struct Caso {
        const char *teclas;
        bool bloqueado;
        const char *estado;
    };
    const Caso casos[] = {
        {"l", false, "L[opez]"},        // the first letter becomes a capital
        {"lor", false, "Lor[enzo]"},    //
        {"lox", false, "Lox|"},         // nothing continues it: the proposal goes, the key stays
        {"lox", true, "Lo[pez]"},       // locked: the key is refused
        {"lop\b", false, "Lop|"},       // Backspace takes the proposal
        {"lop\b\b", false, "Lo|"},      // then the character before the caret
        {"lop\b\b", true, "L[opez]"},   // locked: the selection only widens
        {"lo\b\b\b", true, "[Lopez]"},  //
        {"o'b", false, "O'b[rien]"},    // an apostrophe is a character like any other
        {"\b", false, "|"},
    };
    for (const Caso &caso : casos) {
        DatabaseText t;
        Conectar(t);
        t.SetLocked(caso.bloqueado);
        Teclear(t, caso.teclas);
        EXPECT_EQ(Estado(t), caso.estado) << caso.teclas << (caso.bloqueado ? " locked" : "");
    }
}

TEST_F(Completar, CaseSensitiveKeepsTheTypedLetters) {
    DatabaseText t;
    Conectar(t, "Mayusculas");
    Teclear(t, "lo");
    EXPECT_EQ(Estado(t), "Lo[PEZ]");
    DatabaseText u;
    Conectar(u, "Mayusculas");
    u.SetCaseSensitive(false);
    Teclear(u, "lo");
    EXPECT_EQ(Estado(u), "LO[PEZ]");
    u.show();
    testsupport::Capturar(&u, "DatabaseText");
}

TEST_F(Completar, WithoutAUsableSourceItIsAPlainBox) {
    struct Caso {
        const char *nombre;
        const char *archivo, *tabla, *campo;
    };
    const Caso casos[] = {
        {"no such file", "NoEsta.mdb", "Apellidos", "Apellido"},
        {"no such table", "Nombres.mdb", "Personas", "Apellido"},
        {"no such column", "Nombres.mdb", "Apellidos", "Nombre"},
        {"a name that is SQL", "Nombres.mdb", "Apellidos; DROP TABLE Apellidos", "Apellido"},
        {"no column given", "Nombres.mdb", "Apellidos", ""},
    };
    for (const Caso &caso : casos) {
        DatabaseText t;
        t.SetDataTable(caso.tabla);
        t.SetDataField(caso.campo);
        t.SetDataBase(dir.file(caso.archivo));
        Teclear(t, "lo\b");
        EXPECT_EQ(Estado(t), "l|") << caso.nombre;
    }
    EXPECT_FALSE(QFile::exists(dir.file("NoEsta.mdb"))) << "no file is made";
    DatabaseText t;
    Conectar(t);
    t.SetDataBase("");
    EXPECT_EQ(t.DataBase(), dir.file("Nombres.mdb"));
    EXPECT_TRUE(t.Conectado()) << "an empty name keeps the connection";
}

TEST_F(Completar, ThePasswordIsNeverStored) {
    DatabaseText t;
    Conectar(t);
    t.SetLocked(true);
    controls::PropertyBag bolsa;
    t.WriteProperties(bolsa);
    EXPECT_EQ(bolsa.names(), QStringList({"DataTable", "DataField", "DataBase", "Locked"}));
    DatabaseText leido;
    leido.ReadProperties(bolsa);
    EXPECT_TRUE(leido.Conectado());
    EXPECT_TRUE(leido.Locked());
    EXPECT_TRUE(leido.DataPassword().isEmpty());
    Teclear(leido, "lor");
    EXPECT_EQ(Estado(leido), "Lor[enzo]");
}

}  // namespace
