/*
 * Checks the import of tax-rate rolls, the city's (CABA) and the province's (ARBA), into one table
 * where Distrito and Regimen tell the rows apart. A test writes a fixed-column file, queues the
 * answers to the questions in the order they will be asked, runs the import and compares the
 * table's rows through filas. An import that fails must leave the earlier rows as they were,
 * whether a line is bad, the transaction cannot begin or the commit is refused. The messages, the
 * status line and the activity log are checked along with the rows. Most of the tests run on both
 * Jet and MySQL.
 */
#include "ImpuestosFixture.h"

#include "common/mMainTramvaleInterfaz.h"
#include "data/clsLog.h"
#include "demo/DemoPadrones.h"
#include "platform/db/HeldWork.h"
#include "platform/db/LockWait.h"
#include "platform/dialogs/DialogService.h"
#include "support/OtraTerminal.h"
#include "support/ProgramFolderScope.h"
#include "taxes/clsRetencionIIBB.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTimer>

using namespace impuestostest;
using consultastest::Base;

namespace {

using platform::MsgAnswer::No;
using platform::MsgAnswer::Yes;

// A roll's rows as the tests compare them: district, CUIT, perception, withholding, regime, mark.
QStringList filas(platform::db::Connection &c, const char *distrito) {
    platform::db::Recordset rs;
    // Ordering by Id makes the comparison follow the order in which the rows were inserted, so the
    // expected lists depend on the order of the file's lines.
    rs.open(QStringLiteral("SELECT CUIT, Porc_Percepcion, Porc_Retencion, Regimen, Convenio FROM "
                           "TablaRetencionIIBB_PciaBsAs WHERE Distrito = '%1' ORDER BY Id")
                .arg(QString::fromUtf8(distrito)),
            c);
    QStringList lista;
    // CCur brings both rates to one form whatever the column returns, so the file's "1,50" is
    // compared as "1,5" and "3,00" as "3".
    for (; !rs.EOF_(); rs.moveNext())
        lista << rs.field(0).value().toString() + " " + platform::CCur(rs.field(1).value()).toString() + " " +
                     platform::CCur(rs.field(2).value()).toString() + " " + rs.field(3).value().toString() +
                     " " + rs.field(4).value().toString();
    return lista;
}

// Writes rolls into the fixture's folder and holds two sample rows that differ in each field, so a
// value stored in the wrong column or row shows up in the comparison.
class Padron : public ImpuestosTest {
protected:
    // Ends each line with fin, the last one included; with no lines the file is created empty. The
    // file is closed when f goes out of scope, so the import finds it complete. A failed open is
    // an EXPECT because a fatal assertion cannot be used in a function that returns a value.
    QString escribir(const char *nombre, const QStringList &renglones, const char *fin = "\r\n") {
        const QString ruta = dir.file(QString::fromUtf8(nombre));
        QByteArray bytes;
        // Latin-1 gives one byte per character, which keeps the fixed columns at the same offsets
        // in the file as in the string.
        for (const QString &r : renglones) bytes += r.toLatin1() + fin;
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return ruta;
    }
    // The fields are CUIT, convenio mark, perception rate and withholding rate. A mark of C can be
    // told from the D that replaces it when the user declines the marks; dos already carries D and
    // looks the same either way.
    const demo::FilaPadron uno{"20123456786", "C", "1,50", "0,75"};
    const demo::FilaPadron dos{"27111111112", "D", "3,00", "2,25"};
};

TEST_P(Padron, CityRollReplacesTheCityRowsOnly) {
    struct Caso {
        const char *nombre;
        int respuesta;
        const char *fin;
        QStringList esperadas;
    };
    // The second case runs over the rows left by the first and still expects two, so it also
    // proves that the old city rows are removed before the new ones go in. It covers the bare line
    // feed as line ending too.
    const std::vector<Caso> casos = {
        {"marks kept", Yes, "\r\n", {"20123456786 1,5 0,75 C C", "27111111112 3 2,25 C D"}},
        {"marks replaced by D", No, "\n", {"20123456786 1,5 0,75 C D", "27111111112 3 2,25 C D"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.clear();
        dialogos.answer(c.respuesta);
        // The empty line and the one of three spaces must be skipped, neither stored as rows nor
        // reported as cut short.
        QString ruta =
            escribir("padron.txt", {demo::renglonCABA(uno), "", demo::renglonCABA(dos), "   "}, c.fin);
        EXPECT_TRUE(clsRetencionIIBB().ImportarPadronAltoRiesgo_CABA(ruta));
        EXPECT_EQ(filas(*conexion, "CAPITAL"), c.esperadas);
        EXPECT_EQ(filas(*conexion, "PCIA.BS.AS").size(), 3) << "province rows untouched";
        EXPECT_EQ(dialogos.shown()[0].text,
                  "¿ Prefiere que el sistema MARQUE a los clientes que tienen CONVENIO MULTILATERAL\rpara "
                  "aplicarles "
                  "el 50% de la alicuota de RETENCION indicada en el Padron ?");
    }
    dialogos.answer(Yes);
    // A file with no lines is a successful import, not an error: the city's rows are removed and
    // nothing takes their place.
    QString vacio = escribir("vacio.txt", {});
    EXPECT_TRUE(clsRetencionIIBB().ImportarPadronAltoRiesgo_CABA(vacio));
    EXPECT_TRUE(filas(*conexion, "CAPITAL").isEmpty());
}

TEST_P(Padron, ABadLineUndoesTheWholeImportAndIsShownOnce) {
    const QStringList antes = filas(*conexion, "CAPITAL");
    demo::FilaPadron mala = dos;
    // The bad rate has four characters like the "3,00" it replaces, so the later columns stay in
    // place and the line fails for its value, not for its length.
    mala.percepcion = "x,yz";
    dialogos.answer(Yes);
    QString ruta =
        escribir("padron.txt", {demo::renglonCABA(uno), demo::renglonCABA(uno), demo::renglonCABA(mala)});
    EXPECT_FALSE(clsRetencionIIBB().ImportarPadronAltoRiesgo_CABA(ruta));
    EXPECT_EQ(filas(*conexion, "CAPITAL"), antes);
    // The first message is the question about the marks and the second the error; a third would
    // mean the failure was reported twice.
    ASSERT_EQ(dialogos.shown().size(), 2u);
    EXPECT_EQ(dialogos.shown()[1].text,
              "No se importó el padrón. Renglón 3: la alícuota 'x,yz' no es un importe");
    dialogos.answer(Yes);
    QString falta = dir.file("no-existe.txt");
    EXPECT_FALSE(clsRetencionIIBB().ImportarPadronAltoRiesgo_CABA(falta));
    EXPECT_TRUE(
        dialogos.shown().back().text.startsWith("No se importó el padrón: No se pudo abrir el archivo"));
    EXPECT_EQ(filas(*conexion, "CAPITAL"), antes);
}

TEST_P(Padron, ProvinceRollsAreToldApartByTheirNameAndReplaceTheirRegimeOnly) {
    // This row names no Regimen. The perceptions import below must remove it along with the B
    // rows, while the withholding row of 30712345671, regime O, stays.
    ejecutar(
        {"INSERT INTO TablaRetencionIIBB_PciaBsAs (Distrito, CUIT, Porc_Percepcion, Porc_Retencion) VALUES "
         "('PCIA.BS.AS', '11111111111', 9, 9)"});
    struct Caso {
        const char *nombre;
        bool retenciones;
        QStringList esperadas;
    };
    // The order matters, since the second case starts from the rows of the first: perceptions
    // replace regime B and leave the O row, then withholdings replace that O row and leave the two
    // B rows. Each file carries one rate, and the other is stored as 0. The upper-case extension
    // must be recognised as well.
    const std::vector<Caso> casos = {
        {"PadronRGSper112026.txt",
         false,
         {"30712345671 0 3 O D", "20123456786 1,5 0 B C", "27111111112 3 0 B D"}},
        {"PadronRGSRet112026.TXT",
         true,
         {"20123456786 1,5 0 B C", "27111111112 3 0 B D", "20123456786 0 0,75 O C",
          "27111111112 0 2,25 O D"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.clear();
        // The province import asks twice: first to confirm the kind and period read from the file
        // name, then about the marks.
        dialogos.answer(Yes);
        dialogos.answer(Yes);
        QString ruta = escribir(
            c.nombre, {demo::renglonARBA(uno, c.retenciones), demo::renglonARBA(dos, c.retenciones)});
        EXPECT_TRUE(clsRetencionIIBB().ImportarPadronAltoRiesgo_ARBA(ruta));
        EXPECT_EQ(filas(*conexion, "PCIA.BS.AS"), c.esperadas);
        EXPECT_EQ(dialogos.shown()[0].text,
                  QStringLiteral("Usted va a importar el padrón de %1 de ARBA del periodo 112026")
                      .arg(c.retenciones ? "RETENCIONES" : "PERCEPCIONES"));
        EXPECT_TRUE(dialogos.shown()[1].text.endsWith(c.retenciones ? "RETENCION indicada en el Padron ?"
                                                                    : "PERCEPCION indicada en el Padron ?"));
    }
    EXPECT_EQ(filas(*conexion, "CAPITAL").size(), 1) << "a province import never touches the city";

    // The rows are kept here to compare after two imports that must change nothing: one with an
    // unknown file name, refused before a question is asked, and one declined at the first
    // question.
    const QStringList antes = filas(*conexion, "PCIA.BS.AS");
    dialogos.clear();
    QString otro = escribir("padron.txt", {demo::renglonARBA(uno, true)});
    EXPECT_FALSE(clsRetencionIIBB().ImportarPadronAltoRiesgo_ARBA(otro));
    EXPECT_EQ(dialogos.texts(), QStringList{"No se reconoce el archivo como Padrón ARBA"});
    dialogos.answer(No);
    QString declinado = escribir("PadronRGSRet112026.txt", {demo::renglonARBA(uno, true)});
    EXPECT_FALSE(clsRetencionIIBB().ImportarPadronAltoRiesgo_ARBA(declinado));
    EXPECT_EQ(filas(*conexion, "PCIA.BS.AS"), antes);
    // Counting the lines reads the file only, so it works on the roll whose import was just
    // declined.
    EXPECT_EQ(clsRetencionIIBB().ImportarPadronAltoRiesgo_ARBA_ContarRenglonesArchivo(declinado), 1);
}

// A roll with a line cut short after the CUIT (or inside a rate) must not import a rate of 0: the
// supplier would be withheld at nothing. The import is undone and names the line; the province's
// log entry is written all the same, with the failure after it.
class PadronCortado : public Padron {
protected:
    // A skip in the base SetUp returns only from that function, so it has to be checked here
    // before the log and the status line are attached.
    void SetUp() override {
        Padron::SetUp();
        if (IsSkipped()) return;
        sesion.LogActividad = &log;
        mMainTramvale::EstablecerBarraEstado(
            [this](int panel, const QString &texto) { panel2 << QString::number(panel) + ":" + texto; });
    }
    // The status-line handler points into this fixture and must be taken away before the fixture
    // is destroyed.
    void TearDown() override {
        mMainTramvale::EstablecerBarraEstado({});
        Padron::TearDown();
    }
    // The log's descriptions, oldest first: rows of the family database on a data source, lines of
    // Log.log on the Jet database.
    QStringList registro() {
        QStringList descripciones;
        if (GetParam() == Base::MySql) {
            platform::db::Recordset rs;
            rs.open("SELECT Action, Description FROM Log ORDER BY ID", *conexion);
            for (; !rs.EOF_(); rs.moveNext())
                descripciones << rs.field(0).value().toString() + " " + rs.field(1).value().toString();
            return descripciones;
        }
        QFile f(programa.file("Log.log"));
        // No log file means that nothing has been entered yet, and gives an empty list.
        if (!f.open(QIODevice::ReadOnly)) return descripciones;
        for (QByteArray linea : f.readAll().split('\n')) {
            // Lines are split at the line feed, so a carriage return left at the end is dropped
            // first; the empty piece after the last line feed is then skipped.
            if (linea.endsWith('\r')) linea.chop(1);
            if (linea.isEmpty()) continue;
            long n = 0;
            QString accion, usuario, descripcion;
            QDateTime cuando;
            // The log's own reader takes the line apart and fills the variables passed to it. Only
            // the action and the description are kept, so that both databases give the same text.
            log.GetLinea(linea, n, accion, usuario, cuando, descripcion);
            descripciones << accion + " " + descripcion.trimmed();
        }
        return descripciones;
    }
    testsupport::ProgramFolderScope programa;  // before the log, which names its file at birth
    clsLog log;
    // Holds each status-line update as "panel:text", whatever its panel, in the order received.
    QStringList panel2;
};

TEST_P(PadronCortado, AShortLineUndoesTheImportAndNamesItsLine) {
    // A line without its last characters: the CUIT whole and nothing after it, or a rate half there.
    const auto cortado = [](const QString &renglon, int largo) { return renglon.left(largo); };
    struct Caso {
        const char *nombre;
        const char *archivo;  // empty: the city roll
        int convenio;
        QStringList renglones;
        const char *mensaje;
    };
    // The answer about the marks decides which field is missed first. A city line of 38 characters
    // with Yes lacks the mark in column 40; one of 39 with No never needs the mark, and the
    // perception rate in columns 46 to 49 is reported instead. The 52-character line ends halfway
    // through the withholding rate of columns 51 to 54, and the 35-character one after six of the
    // CUIT's eleven digits.
    const Caso casos[] = {
        {"city, after the CUIT", "", Yes,
         QStringList{demo::renglonCABA(uno), cortado(demo::renglonCABA(dos), 38)},
         "No se importó el padrón. Renglón 2: el renglón está cortado antes de completar la marca de "
         "convenio (columna 40)"},
        {"city, marks replaced, after the CUIT", "", No,
         QStringList{demo::renglonCABA(uno), cortado(demo::renglonCABA(dos), 39)},
         "No se importó el padrón. Renglón 2: el renglón está cortado antes de completar la alícuota de "
         "percepción (columnas 46 a 49)"},
        {"city, inside the withholding rate", "", Yes,
         QStringList{cortado(demo::renglonCABA(uno), 52), demo::renglonCABA(dos)},
         "No se importó el padrón. Renglón 1: el renglón está cortado antes de completar la alícuota de "
         "retención (columnas 51 a 54)"},
        {"province perceptions, after the CUIT", "PadronRGSPer112026.txt", No,
         QStringList{demo::renglonARBA(uno, false), demo::renglonARBA(dos, false),
                     cortado(demo::renglonARBA(dos, false), 40)},
         "No se importó el padrón. Renglón 3: el renglón está cortado antes de completar la alícuota de "
         "percepción (columnas 48 a 51)"},
        {"province withholdings, CUIT cut", "PadronRGSRet112026.txt", Yes,
         QStringList{cortado(demo::renglonARBA(uno, true), 35)},
         "No se importó el padrón. Renglón 1: el renglón está cortado antes de completar el CUIT (columnas "
         "30 "
         "a 40)"},
    };
    // Both districts are compared after each case, so a failed import of one may not disturb the
    // other either. The cases can share this copy because none of them changes the table.
    const QStringList ciudad = filas(*conexion, "CAPITAL"), provincia = filas(*conexion, "PCIA.BS.AS");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.clear();
        panel2.clear();
        const bool esCiudad = QString(c.archivo).isEmpty();
        // Only the province import asks for confirmation, and it does so before the question about
        // the marks, so the answers are queued in that order.
        if (!esCiudad) dialogos.answer(Yes);
        dialogos.answer(c.convenio);
        QString ruta = escribir(esCiudad ? "padron.txt" : c.archivo, c.renglones);
        const bool hecho = esCiudad ? clsRetencionIIBB().ImportarPadronAltoRiesgo_CABA(ruta)
                                    : clsRetencionIIBB().ImportarPadronAltoRiesgo_ARBA(ruta);
        EXPECT_FALSE(hecho);
        EXPECT_EQ(filas(*conexion, "CAPITAL"), ciudad);
        EXPECT_EQ(filas(*conexion, "PCIA.BS.AS"), provincia);
        ASSERT_FALSE(dialogos.shown().empty());
        EXPECT_EQ(dialogos.shown().back().text, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(dialogos.shown().back().style, platform::MsgStyle::Exclamation);
        // value() gives an empty string when no update was received, so that case fails the
        // comparison instead of reading outside the list.
        EXPECT_EQ(panel2.value(panel2.size() - 1), "2:") << "the status line is cleared";
    }
    // The province's entries, one pair per failed import: what was imported and why it was undone.
    const QStringList entradas = registro();
    // Three city failures and two province ones give four entries: the city import writes none,
    // and each province failure writes an N entry for the import and an X entry for its error. The
    // N entry survives although the rows were undone, so it cannot depend on the import's
    // transaction.
    ASSERT_EQ(entradas.size(), 4) << entradas.join("\n").toStdString();
    EXPECT_EQ(entradas[0], "N Se importo padron ARBA Percepciones sin procesar columna CONVENIO");
    EXPECT_EQ(
        entradas[1],
        "X clsRetencionIIBB.ImportarPadronAltoRiesgo_ARBA. No se importó el padrón. Renglón 3: el renglón "
        "está cortado antes de completar la alícuota de percepción (columnas 48 a 51)");
    EXPECT_EQ(entradas[2], "N Se importo padron ARBA Retenciones procesando columna CONVENIO");

    // A committed import is entered alone.
    dialogos.answer(Yes);
    dialogos.answer(Yes);
    QString bueno = escribir("PadronRGSRet122026.txt", {demo::renglonARBA(uno, true)});
    EXPECT_TRUE(clsRetencionIIBB().ImportarPadronAltoRiesgo_ARBA(bueno));
    // The log still holds the four earlier entries, so only what follows them belongs to this
    // import.
    EXPECT_EQ(registro().mid(4),
              QStringList{"N Se importo padron ARBA Retenciones procesando columna CONVENIO"});
}

TEST_P(PadronCortado, ACommitTheDatabaseRefusesUndoesTheImportAndSaysSo) {
    // The status line shows after each 250 rows: with 250 the last insert has run when it shows,
    // and the session then loses its transaction, as a server gone or a file taken back would.
    std::unique_ptr<platform::db::Connection> otra;
    // On MySQL the session is ended from outside, which takes a second connection; on Jet the
    // rollback goes through the import's own connection.
    if (GetParam() == Base::MySql) {
        otra = std::make_unique<platform::db::Connection>();
        otra->open(baseMySql->databaseText());
    }
    bool saboteado = false;
    // This replaces the handler set in SetUp, so it has to record the updates in panel2 itself.
    mMainTramvale::EstablecerBarraEstado([&](int panel, const QString &texto) {
        panel2 << QString::number(panel) + ":" + texto;
        // Acts once, on the first progress text. Without the flag, a later progress text would
        // break the session again.
        if (saboteado || !texto.startsWith("Importando CUIT: ")) return;
        saboteado = true;
        if (otra)
            otra->execute("KILL " + consultar("SELECT CONNECTION_ID()").toString());
        else
            conexion->execute("ROLLBACK");
    });
    const QStringList provincia = filas(*conexion, "PCIA.BS.AS");
    dialogos.answer(Yes);
    dialogos.answer(Yes);
    // Exactly 250 rows: with more, the next insert would run after the transaction was lost, and
    // the test would no longer be about the commit.
    QString ruta = escribir("PadronRGSPer112026.txt", demo::padronDePrueba(250, false, false));
    EXPECT_FALSE(clsRetencionIIBB().ImportarPadronAltoRiesgo_ARBA(ruta));
    EXPECT_TRUE(saboteado);
    EXPECT_EQ(filas(*conexion, "PCIA.BS.AS"), provincia);
    // Confirmation, marks and then the error, which must come from the commit and not from a line
    // of the file.
    ASSERT_EQ(dialogos.shown().size(), 3u);
    EXPECT_TRUE(
        dialogos.shown()[2].text.startsWith("No se importó el padrón: no se pudo confirmar la transacción: "))
        << dialogos.shown()[2].text.toStdString();
    EXPECT_EQ(panel2.value(panel2.size() - 1), "2:") << panel2.join(" | ").toStdString();
    const QStringList entradas = registro();
    ASSERT_EQ(entradas.size(), 2);
    EXPECT_EQ(entradas[0], "N Se importo padron ARBA Percepciones procesando columna CONVENIO");
    EXPECT_TRUE(entradas[1].contains("no se pudo confirmar la transacción")) << entradas[1].toStdString();
    // The session goes on: the next import commits.
    dialogos.answer(Yes);
    // One row is expected after this import, which shows that the connection can still begin and
    // commit a transaction.
    QString ciudad = escribir("padron.txt", {demo::renglonCABA(uno)});
    EXPECT_TRUE(clsRetencionIIBB().ImportarPadronAltoRiesgo_CABA(ciudad));
    EXPECT_EQ(filas(*conexion, "CAPITAL"), QStringList{"20123456786 1,5 0,75 C C"});
}

INSTANTIATE_TEST_SUITE_P(Bases, PadronCortado, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

// Another program holding the file's write lock: the import cannot begin, changes nothing and says
// why. (A data source takes no lock to begin.)
class PadronBloqueado : public consultastest::ConsultasTest {};

TEST_F(PadronBloqueado, ARollImportThatCannotBeginChangesNothingAndSaysWhy) {
    ejecutar("INSERT INTO TablaRetencionIIBB_PciaBsAs (Distrito, CUIT) VALUES ('CAPITAL', '30712345671')");
    // The limit belongs to the whole process, so it is set back to 0 further down. With 300 ms the
    // import gives up soon on a lock that this same thread holds and could not release meanwhile.
    platform::db::LockWait::setLimitMs(300);
    platform::db::Connection otra;
    testsupport::AbrirComoOtraTerminal(otra, platform::db::jetConnectionText(dir.file("SS.mdb")));
    otra.beginTrans();  // takes the file's write lock
    QStringList textos;
    // The handler refers to a local list, so it is removed right after the import, before that
    // list goes away.
    mMainTramvale::EstablecerBarraEstado(
        [&](int panel, const QString &texto) { textos << QString::number(panel) + ":" + texto; });
    dialogos.answer(Yes);
    QString ruta = dir.file("padron.txt");
    demo::escribirPadron(ruta, {demo::renglonCABA({"20123456786", "C", "1,50", "0,75"})});
    EXPECT_FALSE(clsRetencionIIBB().ImportarPadronAltoRiesgo_CABA(ruta));
    mMainTramvale::EstablecerBarraEstado({});
    platform::db::LockWait::setLimitMs(0);
    // The question comes first and the error second, so the user is asked before the transaction
    // is attempted, not while it is open.
    ASSERT_EQ(dialogos.shown().size(), 2u);
    EXPECT_TRUE(
        dialogos.shown()[1].text.startsWith("No se importó el padrón: no se pudo iniciar la transacción: "))
        << dialogos.shown()[1].text.toStdString();
    // The clearing of panel 2 is the only update: no progress was shown, because no row was
    // reached.
    EXPECT_EQ(textos, QStringList{"2:"});
    EXPECT_FALSE(conexion->inTransaction());
    // The other program lets go of the file before the table is read again.
    otra.rollbackTrans();
    EXPECT_EQ(consultar("SELECT CUIT FROM TablaRetencionIIBB_PciaBsAs WHERE Distrito = 'CAPITAL'").toString(),
              "30712345671");
    EXPECT_EQ(consultar("SELECT Count(*) FROM TablaRetencionIIBB_PciaBsAs").toInt(), 1);
}

// A roll of many statements is written with no window served while its transaction is open: an event
// waiting when the import begins runs only once the rows are committed.
TEST_P(Padron, ALargeRollServesNoEventWhileItsTransactionIsOpen) {
    QStringList renglones;
    // The 600 lines repeat two CUITs, 300 times each. Repeated numbers are stored as separate
    // rows, so the count below must reach 600.
    for (int i = 0; i < 600; ++i) renglones << demo::renglonARBA(i % 2 ? uno : dos, true);
    QString ruta = escribir("PadronRGSRet112026.txt", renglones);
    bool servido = false, conTransaccion = false;
    // A timer of 0 ms waits for the next time events are processed. If that happened during the
    // import, the callback would find the transaction open and note it.
    QTimer::singleShot(0, [&] {
        servido = true;
        conTransaccion = platform::db::HeldWork::any();
    });
    dialogos.answer(Yes);
    dialogos.answer(Yes);
    EXPECT_TRUE(clsRetencionIIBB().ImportarPadronAltoRiesgo_ARBA(ruta));
    // The pattern matches regime O with either mark, which leaves out the perception rows already
    // in the table.
    EXPECT_EQ(filas(*conexion, "PCIA.BS.AS").filter(QRegularExpression(" O [CD]$")).size(), 600);
    // Serves the waiting timer now, while the variables it refers to still exist. The check on
    // servido matters: had the timer never run, conTransaccion would be false without proving
    // anything.
    QCoreApplication::processEvents();
    EXPECT_TRUE(servido);
    EXPECT_FALSE(conTransaccion) << "an event was served inside the import's transaction";
}

INSTANTIATE_TEST_SUITE_P(Bases, Padron, ::testing::Values(Base::Jet, Base::MySql), consultastest::nombreBase);

}  // namespace
