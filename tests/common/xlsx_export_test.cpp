/*
 * Exports recordsets to workbooks and reads the files back to check cells, types, masks and sheet
 * names. Each test gets its own small database, an output folder apart from it and a scripted
 * dialog service, whose answers must be queued before the export that asks for them. The target
 * path and the sheet name are passed by reference, and the export can fill in both. The later
 * tests follow the ways an export ends without a file: a cancelled dialog, no rows, a refused
 * replacement, a target that cannot be removed and a failed write.
 */
#include "common/basExportarExcel.h"

#include "platform/db/Connection.h"
#include "platform/db/DriverFactory.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/runtime/DateValues.h"
#include "platform/runtime/ErrorState.h"
#include "support/ProgramFolderScope.h"
#include "support/TempDir.h"
#include "support/XlsxReader.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <memory>

namespace {

namespace MsgAnswer = platform::MsgAnswer;
namespace MsgStyle = platform::MsgStyle;
using platform::db::Recordset;
using testsupport::XlsxReader;

// These texts are compared character by character with the dialogs, so a change of wording in the
// export has to be made here too.
const QString kSinDatos = QStringLiteral("No existen datos para mostar");
const QString kYaExiste = QStringLiteral("El archivo de destino ya existe, ¿desea reemplazarlo?");
const QString kEnUso = QStringLiteral("Verifique que el archivo no este en uso\n");

// The time becomes a fraction of the day: 10:30 adds 0.4375 to the number of the date.
double serial(int year, int month, int day, QTime time = QTime(0, 0)) {
    return platform::DateValues::toSerial(QDateTime(QDate(year, month, day), time));
}

// Two customers in a Jet file: a whole number, a text with a quote and accents, money, a date (the
// second with a time of day) and a double; the second row leaves the text and the double Null.
class ExportarExcelTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString base = datos.file(QStringLiteral("SS.mdb"));
        // The file has to be created before the connection can open it.
        platform::db::createJetDatabase(base);
        conexion.open(platform::db::jetConnectionText(base));
        conexion.execute(QStringLiteral(
            "CREATE TABLE Clientes (Codigo LONG, [Razon Social] TEXT(50), Saldo CURRENCY, Alta DATETIME, "
            "Cuota DOUBLE)"));
        // The balance uses all four decimals that a currency column holds, so a loss of precision
        // on the way to the sheet would show.
        conexion.execute(QStringLiteral(
            "INSERT INTO Clientes VALUES (7, 'O''Brien Ñandú', 1521.2834, #2024-03-15#, 12.5)"));
        conexion.execute(
            QStringLiteral("INSERT INTO Clientes VALUES (8, NULL, -0.5, #2024-01-02 10:30:00#, NULL)"));
    }

    // The condition is spliced in before ORDER BY and must bring its own WHERE; an empty one gives
    // all the rows. The order puts customer 7 in row 2 of the sheet and customer 8 in row 3, which
    // the cell references rely on.
    std::unique_ptr<Recordset> abrir(const QString &condicion = QString()) {
        auto rs = std::make_unique<Recordset>();
        rs->open(QStringLiteral("SELECT * FROM Clientes ") + condicion + QStringLiteral(" ORDER BY Codigo"),
                 conexion);
        return rs;
    }

    // The export of every customer into `destino` with the default sheet.
    bool exportar(QString &destino) {
        // An empty destino makes the export ask for the path and write the final one back through
        // the reference. The sheet name it fills in is dropped here.
        auto rs = abrir();
        QString hoja;
        return basVornCommon::ExportarExcel(*rs, destino, hoja);
    }

    // Folders are listed as well as files, so a working folder left behind by an export would also
    // be noticed.
    QStringList archivosDeSalida() const {
        return QDir(salida.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

    platform::ScriptedDialogService dialogos;
    testsupport::ProgramFolderScope programa;
    testsupport::TempDir datos;
    testsupport::TempDir salida;
    // Declared last and so destroyed first: the connection goes before the folder object that
    // holds its database file.
    platform::db::Connection conexion;
};

TEST_F(ExportarExcelTest, WritesHeadersThenEveryRowWithNumbersDatesAndTextsOfTheirKind) {
    auto rs = abrir();
    QString destino = salida.file(QStringLiteral("clientes.xlsx"));
    QString hoja;
    ASSERT_TRUE(basVornCommon::ExportarExcel(*rs, destino, hoja));

    // The name went in empty and comes back as the default one.
    EXPECT_EQ(hoja, QStringLiteral("Informe"));
    // The recordset is left past its last row, so a caller has to move it before reading from it
    // again.
    EXPECT_TRUE(rs->EOF_());
    EXPECT_TRUE(dialogos.shown().empty());
    const XlsxReader libro(destino);
    ASSERT_TRUE(libro.isValidZip());
    EXPECT_TRUE(libro.entries().contains(QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_EQ(libro.sheetNames(), QStringList{QStringLiteral("Informe")});

    const auto celdas = libro.sheet(1);
    const QStringList encabezados = {"Codigo", "Razon Social", "Saldo", "Alta", "Cuota"};
    for (int i = 0; i < encabezados.size(); ++i) {
        const QString ref = QChar('A' + i) + QStringLiteral("1");
        EXPECT_EQ(celdas.value(ref).value, encabezados[i]) << ref.toStdString();
        // In the workbook format, "s" marks a cell whose text is kept in the shared string table;
        // a number carries no type here.
        EXPECT_EQ(celdas.value(ref).type, QStringLiteral("s")) << ref.toStdString();
    }
    EXPECT_EQ(celdas.value("B2").value, QStringLiteral("O'Brien Ñandú"));
    EXPECT_EQ(celdas.value("B2").type, QStringLiteral("s"));
    EXPECT_FALSE(celdas.contains("B3")) << "Null leaves the cell empty";
    EXPECT_FALSE(celdas.contains("E3"));

    struct Numero {
        const char *ref;
        double valor;
        QString mascara;
    };
    // Dates are stored as day numbers and only the mask shows them as dates. D2 and D3 come from
    // the same column but differ in mask, since the time is shown when the value has one: the
    // choice goes by value, not by column.
    const Numero numeros[] = {
        {"A2", 7, {}},
        {"A3", 8, {}},
        {"C2", 1521.2834, {}},
        {"C3", -0.5, {}},
        {"E2", 12.5, {}},
        {"D2", serial(2024, 3, 15), QStringLiteral("dd/mm/yyyy")},
        {"D3", serial(2024, 1, 2, QTime(10, 30)), QStringLiteral("dd/mm/yyyy hh:mm:ss")},
    };
    for (const Numero &n : numeros) {
        const auto celda = celdas.value(n.ref);
        EXPECT_EQ(celda.type, QString()) << n.ref << " is a number";
        EXPECT_DOUBLE_EQ(celda.value.toDouble(), n.valor) << n.ref;
        EXPECT_EQ(celda.numberFormat, n.mascara) << n.ref;
    }
    // Five headers, five values of customer 7 and three of customer 8, whose two Nulls write no
    // cell. A stray cell anywhere would break the count of 13.
    EXPECT_EQ(celdas.size(), 5 + 5 + 3);
}

TEST_F(ExportarExcelTest, NamedSheetKeepsItsName) {
    auto rs = abrir();
    QString destino = salida.file(QStringLiteral("ventas.xlsx"));
    QString hoja = QStringLiteral("Ventas de marzo");
    ASSERT_TRUE(basVornCommon::ExportarExcel(*rs, destino, hoja));
    EXPECT_EQ(XlsxReader(destino).sheetNames(), QStringList{QStringLiteral("Ventas de marzo")});
}

TEST_F(ExportarExcelTest, TargetChosenInTheSaveDialogGetsTheWorkbookExtension) {
    struct Caso {
        const char *elegido;
        const char *escrito;
    };
    // A missing, empty or different extension becomes .xlsx, while one that already matches is
    // kept in its own capitals.
    const Caso casos[] = {
        {"informe", "informe.xlsx"},
        {"informe.xls", "informe.xlsx"},
        {"informe.XLSX", "informe.XLSX"},
        {"informe.", "informe.xlsx"},
    };
    for (const Caso &caso : casos) {
        // The service lives through all the rounds; clearing it lets the count below cover this
        // round alone.
        dialogos.clear();
        dialogos.answerText(salida.file(caso.elegido));
        QString destino;
        ASSERT_TRUE(exportar(destino)) << caso.elegido;
        // The caller gets the path really written, which may differ from the one chosen:
        // "informe.xls" comes back as "informe.xlsx".
        EXPECT_EQ(destino, salida.file(caso.escrito));
        EXPECT_TRUE(XlsxReader(destino).isValidZip()) << caso.escrito;
        ASSERT_EQ(dialogos.shown().size(), 1u);
        EXPECT_EQ(dialogos.shown()[0].kind, QStringLiteral("save"));
        EXPECT_EQ(dialogos.shown()[0].title, QStringLiteral("Guardar Informe"));
        // Three of the four cases write informe.xlsx. If it stayed, the next round would bring up
        // the question about replacing it and a second dialog.
        QFile::remove(destino);
    }
}

TEST_F(ExportarExcelTest, CancelledDialogWritesNothingAndSaysNothing) {
    // An empty path from the save dialog stands for a cancelled one.
    dialogos.answerText(QString());
    const QStringList antes = archivosDeSalida();
    QString destino;
    EXPECT_FALSE(exportar(destino));
    EXPECT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(archivosDeSalida(), antes);
    EXPECT_TRUE(QDir(programa.path()).isEmpty());
    // Cancelling is a normal ending: the export answers false but leaves no error set.
    EXPECT_FALSE(platform::ErrorState::isSet());
}

TEST_F(ExportarExcelTest, RecordsetWithoutRowsShowsTheMessageAndWritesNoFile) {
    // No customer has code 0, so the recordset is open but empty.
    auto rs = abrir(QStringLiteral("WHERE Codigo = 0"));
    QString destino = salida.file(QStringLiteral("vacio.xlsx"));
    QString hoja;
    EXPECT_FALSE(basVornCommon::ExportarExcel(*rs, destino, hoja));
    // The target is already given, so the one dialog counted is the message and not the save
    // dialog.
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].text, kSinDatos);
    EXPECT_EQ(dialogos.shown()[0].style, MsgStyle::Information);
    EXPECT_EQ(dialogos.shown()[0].title, QString());
    EXPECT_FALSE(QFile::exists(destino));
}

TEST_F(ExportarExcelTest, ExistingTargetIsReplacedOnlyAfterYes) {
    struct Caso {
        int respuesta;
        bool exportado;
    };
    for (const Caso caso : {Caso{MsgAnswer::No, false}, Caso{MsgAnswer::Yes, true}}) {
        // The old file is written anew in each round, so that both answers start from an existing
        // target.
        QString destino = salida.file(QStringLiteral("existente.xlsx"));
        QFile viejo(destino);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("contenido anterior");
        viejo.close();
        dialogos.clear();
        dialogos.answer(caso.respuesta);

        EXPECT_EQ(exportar(destino), caso.exportado);
        ASSERT_EQ(dialogos.shown().size(), 1u);
        EXPECT_EQ(dialogos.shown()[0].text, kYaExiste);
        EXPECT_EQ(dialogos.shown()[0].style, MsgStyle::YesNo + MsgStyle::Information);
        // The old content is plain text and no zip. After No it must still be there and fail the
        // check; after Yes a real workbook has taken its place.
        EXPECT_EQ(XlsxReader(destino).isValidZip(), caso.exportado);
    }
}

TEST_F(ExportarExcelTest, TargetThatCannotBeRemovedShowsTheInUseMessageAndStaysAsItWas) {
    // A folder under the target's name: removing it as a file fails even for the superuser.
    QString destino = salida.file(QStringLiteral("ocupado.xlsx"));
    ASSERT_TRUE(QDir().mkpath(destino + QStringLiteral("/dentro")));
    dialogos.answer(MsgAnswer::Yes);

    EXPECT_FALSE(exportar(destino));
    // The first dialog is the question about replacing, answered with Yes; the second reports that
    // the removal failed.
    ASSERT_EQ(dialogos.shown().size(), 2u);
    EXPECT_TRUE(dialogos.shown()[1].text.startsWith(kEnUso)) << dialogos.shown()[1].text.toStdString();
    EXPECT_GT(dialogos.shown()[1].text.size(), kEnUso.size()) << "the system's reason follows";
    EXPECT_EQ(dialogos.shown()[1].style, MsgStyle::Exclamation);
    EXPECT_TRUE(QDir(destino + QStringLiteral("/dentro")).exists());
}

TEST_F(ExportarExcelTest, FailureToWriteEndsWithoutMessageOrFileAndLeavesTheError) {
    struct Caso {
        const char *hoja;
        const char *destino;
    };
    const Caso casos[] = {
        {"Hoja/Marzo", "hoja.xlsx"},                         // a sheet name the format refuses
        {"Informe", "carpeta-que-no-existe/clientes.xlsx"},  // a folder that is not there
    };
    for (const Caso &caso : casos) {
        auto rs = abrir();
        QString destino = salida.file(caso.destino);
        QString hoja = caso.hoja;
        EXPECT_FALSE(basVornCommon::ExportarExcel(*rs, destino, hoja)) << caso.hoja;
        // Unlike a target that cannot be removed, a failed write shows no dialog: the caller
        // learns of it from the false result and finds the reason in ErrorState.
        EXPECT_TRUE(dialogos.shown().empty());
        EXPECT_TRUE(platform::ErrorState::isSet()) << caso.destino;
        EXPECT_FALSE(QFile::exists(destino));
    }
    // Neither a partial workbook nor the absent folder may have been created on the way.
    EXPECT_EQ(archivosDeSalida(), QStringList());
}

TEST_F(ExportarExcelTest, ColumnTypeFollowsTheFieldType) {
    conexion.execute(QStringLiteral(
        "CREATE TABLE Tipos (Entero LONG, Importe CURRENCY, Fecha DATETIME, Nombre TEXT(50), Cuota DOUBLE)"));
    Recordset rs;
    // The table has no rows, so the types can come from the field definitions alone.
    rs.open(QStringLiteral("SELECT * FROM Tipos"), conexion);
    // In column order: a currency becomes REAL, a text keeps its own length of 50, and a double
    // falls under TEXT (255).
    const QStringList esperados = {"LONG", "REAL", "DATE", "TEXT (50)", "TEXT (255)"};
    // Stops the test on a different count, as the loop uses the field index on the expected list
    // too.
    ASSERT_EQ(rs.fieldCount(), esperados.size());
    for (int i = 0; i < rs.fieldCount(); ++i)
        EXPECT_EQ(basVornCommon::TipoCampoSQL(rs.field(i)), esperados[i]) << rs.field(i).name().toStdString();
}

}  // namespace
