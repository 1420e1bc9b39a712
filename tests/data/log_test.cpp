/*
 * Exercises the activity log from the layout of a single line up to the rotation of whole files.
 * An entry passed to clsLog.AddLog becomes a row in log.cri plus a scrambled line in Log.log or,
 * when the session names a MySQL data source, a row in that database with no text line. LogLinea
 * builds, scrambles and reads the lines, so the tests use it to look inside the files. Session and
 * clock are shared by the whole process: they are set before the log is used, because the fixed
 * time ends up both in the lines and in the names of rotated logs.
 */
#include "data/LogLinea.h"
#include "data/SchemaInstaller.h"
#include "data/clsLog.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ini/IniStore.h"
#include "platform/runtime/Clock.h"
#include "session/EstadoSesion.h"
#include "support/DiscoLleno.h"
#include "support/OdbcTestDatabase.h"
#include "support/ProgramFolderScope.h"
#include "support/TempDir.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QMap>

namespace {

// Splits at the line feed and strips one carriage return, so "a\r\n" gives the single line "a":
// the empty piece after the last line feed is dropped. A file that cannot be opened gives an empty
// list, which the callers' size checks then report.
QList<QByteArray> lineasDe(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> lines = f.readAll().split('\n');
    QList<QByteArray> out;
    for (QByteArray l : lines) {
        if (l.endsWith('\r')) l.chop(1);
        if (!l.isEmpty()) out << l;
    }
    return out;
}

}  // namespace

// The fixed part is 39 characters: 5 for the number, 1 for the action, 15 for the user, 10 for the
// date and 8 for the time. The description follows with no separator, so a part of the wrong width
// would shift everything after it.
TEST(LogLinea, LayoutPadsAndCutsTheFixedWidthParts) {
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    EXPECT_EQ(LogLinea::Construir(1, "N", "Juan", when, "Ingreso a Vorn"),
              "00001NJuan           05/03/202414:07:09Ingreso a Vorn");
    // Too long a number keeps its first digits, 1234567 becoming 12345, and the name is cut at 15
    // characters; 5 + 1 + 15 are the 21 compared here.
    EXPECT_EQ(LogLinea::Construir(1234567, "E", "UnUsuarioDeNombreLargo", when, "x").left(21),
              "12345EUnUsuarioDeNomb");
}

TEST(LogLinea, ScrambledLineReadsBackExceptForSubstitutedCharacters) {
    const QString plain =
        LogLinea::Construir(7, "X", "Ana", QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)),
                            QString::fromUtf8("clsCtaCte.AgregarMovimiento. <3021> Ñandé €"));
    const QByteArray scrambled = LogLinea::Cifrar(plain);
    EXPECT_FALSE(scrambled.contains("Ana"));
    // Lines in the file are told apart by their line feed, so a scrambled line must not contain
    // one.
    EXPECT_FALSE(scrambled.contains('\n'));
    EXPECT_EQ(LogLinea::Descifrar(scrambled), plain);
    // Some characters come back as a plain letter, ü as u and ÿ as y, while Ñ, é and € above
    // survive the round trip.
    EXPECT_EQ(LogLinea::Descifrar(LogLinea::Cifrar(QString::fromUtf8("ü ÿ"))), "u y");
    LogLinea::Contenido c;
    ASSERT_TRUE(LogLinea::Leer(plain, c));
    EXPECT_EQ(c.lineNumber, 7);
    EXPECT_EQ(c.action, "X");
    // Leer hands back the user with its padding, 3 letters and 12 spaces; a caller that wants the
    // bare name has to trim it.
    EXPECT_EQ(c.username, "Ana            ");
    EXPECT_EQ(c.dateTime, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    EXPECT_FALSE(LogLinea::Leer("basura", c));
}

// Starts each test from a fresh session and a clock stopped at 05/03/2024 14:07:09, and gives the
// clock back afterwards so that later tests do not inherit the fixed time.
class ActivityLog : public ::testing::Test {
protected:
    void SetUp() override {
        mMainTramvale::ReiniciarSesion();
        platform::Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    }
    void TearDown() override { platform::Clock::reset(); }

    // Counts through a connection of its own, opened anew at each call, so the figure comes from
    // the stored file and not from anything the log object holds.
    long filasLog() {
        platform::db::Connection c;
        c.open(platform::db::jetConnectionText(inst.servidor() + "/log.cri"));
        platform::db::Recordset rs;
        rs.open("SELECT * FROM Log ORDER BY ID", c);
        return rs.recordCount();
    }

    testsupport::TestInstallation inst;
};

TEST_F(ActivityLog, FirstEntryCreatesLogCriAndTheTextLogAndNumbersGoOnAcrossRestarts) {
    {
        clsLog log;
        log.AddLog(AccionLog::Normal, "Ingreso a Vorn");
        log.AddLog(AccionLog::Edicion, "Elijio pais:= 3");
    }
    ASSERT_TRUE(QFile::exists(inst.servidor() + "/log.cri"));
    EXPECT_EQ(filasLog(), 2);
    // A second log object stands for a restart: having seen none of the earlier entries, it must
    // still number its own 3, after the 1 and 2 already written.
    clsLog otra;
    otra.setActiveUser("UsuarioConNombreMuyLargo");
    otra.AddLog(AccionLog::Error, "tercera");
    const auto lines = lineasDe(inst.programa() + "/Log.log");
    ASSERT_EQ(lines.size(), 3);
    long n = 0;
    QString action, user, description;
    QDateTime when;
    otra.GetLinea(lines[2], n, action, user, when, description);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(action, "X");
    // The text line has room for 15 of the name's 24 characters; the row checked below keeps the
    // name whole.
    EXPECT_EQ(user, "UsuarioConNombr");
    EXPECT_EQ(when, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    EXPECT_EQ(description, "tercera");

    platform::db::Connection c;
    c.open(platform::db::jetConnectionText(inst.servidor() + "/log.cri"));
    platform::db::Recordset rs;
    rs.open("SELECT * FROM Log ORDER BY ID", c);
    rs.moveLast();
    EXPECT_EQ(rs["UserName"].value().toString(), "UsuarioConNombreMuyLargo");
    EXPECT_EQ(rs["Action"].value().toString(), "X");
}

// The 300 characters must still produce one row, and the text line, once unscrambled, must end
// with all of them.
TEST_F(ActivityLog, LongDescriptionIsCutInTheRowButKeptWholeInTheTextLog) {
    clsLog log;
    const QString larga(300, 'd');
    log.AddLog(AccionLog::Normal, larga);
    EXPECT_EQ(filasLog(), 1);
    const auto lines = lineasDe(inst.programa() + "/Log.log");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(LogLinea::Descifrar(lines[0]).endsWith(larga));
}

// The last line is what the log has to go on from, so one it cannot read sends the whole file to
// Logs under the clock's date and time, and the new entry becomes the only line of a new Log.log.
TEST_F(ActivityLog, UnreadableLastLineRotatesTheTextLogIntoLogs) {
    QFile f(inst.programa() + "/Log.log");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("esto no es una linea\r\n");
    f.close();
    clsLog log;
    log.AddLog(AccionLog::Normal, "despues");
    EXPECT_TRUE(QFile::exists(inst.programa() + "/Logs/Log 05.03.24 - 14.07.09.log"));
    const auto lines = lineasDe(inst.programa() + "/Log.log");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(LogLinea::Descifrar(lines[0]).endsWith("despues"));
}

TEST_F(ActivityLog, WithADataSourceTheRowGoesToTheFamilyDatabaseCutTo500AndNoTextLogIsWritten) {
    if (!testsupport::OdbcTestDatabase::available()) GTEST_SKIP() << "no MySQL data source";
    testsupport::OdbcTestDatabase base;
    auto conexion = std::make_shared<platform::db::Connection>();
    conexion->open("DSN=" + qEnvironmentVariable("TRAMVALE_TEST_DSN") + ";DATABASE=" + base.name());
    schema::createFamilyDatabase(*conexion);
    // These three session values together send the entry to the server; the connection is the one
    // on which the schema has just been created.
    auto &s = mMainTramvale::Sesion();
    s.TipoBase = "MYSQL";
    s.NombreDSN = qEnvironmentVariable("TRAMVALE_TEST_DSN");
    s.ConexionPrincipal = conexion;

    clsLog log;
    log.setActiveUser("O'Brien");
    // The description has 18 + 600 = 618 characters, so the row keeps the first 500. The quotes
    // here and in the user's name must arrive as data and not end a literal in the statement.
    log.AddLog(AccionLog::Remocion, "Valor 'x' borrado " + QString(600, 'd'));
    EXPECT_FALSE(QFile::exists(inst.programa() + "/Log.log"));
    platform::db::Recordset rs;
    rs.open("SELECT UserName, Action, Description, ActionDateTime FROM Log", *conexion);
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs["UserName"].value().toString(), "O'Brien");
    EXPECT_EQ(rs["Action"].value().toString(), "R");
    EXPECT_EQ(rs["Description"].value().toString().size(), 500);
    EXPECT_TRUE(rs["Description"].value().toString().startsWith("Valor 'x' borrado ddd"));
    EXPECT_FALSE(rs["ActionDateTime"].value().isNull());
}

// On a full disk an entry whose line cannot be written rotates the text log once, and another entry
// of the same second rotates to a name of its own: the history rotated first stays whole.
TEST(ActivityLogFullDisk, RotationsOfOneSecondOnAFullDiskKeepTheFirstRotatedLogWhole) {
    // Both long entries fall in the same second because the clock stands still, so the second
    // rotation would take the first one's name if the log did not choose another.
    mMainTramvale::ReiniciarSesion();
    const testsupport::ProgramFolderScope programa;
    platform::Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    // What the child saw, by name: the history before the disk filled, then Logs after each entry.
    using Archivos = QMap<QString, QByteArray>;
    const auto hecho = testsupport::EnDiscoPequenio(programa.path(), [&](const auto &llenar) {
        Archivos vistos;
        // Copies the contents of Logs under a prefix, "1/" or "2/", so that the folder's state
        // after each entry can be compared later even if the second entry changed a file of the
        // first.
        const auto leerLogs = [&](const QString &tras) {
            const QString carpeta = programa.file(QStringLiteral("Logs"));
            for (const QString &nombre : testsupport::ArchivosDe(carpeta)) {
                QFile f(carpeta + '/' + nombre);
                // The marker keeps an unreadable file in the map, where it fails the comparison
                // with the history instead of passing for a missing one.
                vistos[tras + nombre] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("ilegible");
            }
        };
        clsLog log;
        for (int i = 1; i <= 20; ++i) log.AddLog(AccionLog::Normal, QStringLiteral("entrada %1").arg(i));
        QFile historia(programa.file(QStringLiteral("Log.log")));
        if (historia.open(QIODevice::ReadOnly)) vistos[QStringLiteral("historia")] = historia.readAll();
        llenar();
        // Longer than what the log's last block has left.
        const QString larga(5000, 'x');
        log.AddLog(AccionLog::Error, larga);
        leerLogs(QStringLiteral("1/"));
        log.AddLog(AccionLog::Error, larga);
        leerLogs(QStringLiteral("2/"));
        // The callback can hand back only text, so the map travels as a base64 string and is
        // decoded below with the same stream operators.
        QByteArray serie;
        QDataStream salida(&serie, QIODevice::WriteOnly);
        salida << vistos;
        return QString::fromLatin1(serie.toBase64());
    });
    // Comes before the first ASSERT, which leaves the test when it fails and would otherwise leave
    // the clock fixed for the tests that follow.
    platform::Clock::reset();
    ASSERT_TRUE(hecho.has_value());
    ::testing::Test::RecordProperty("disco",
                                    hecho->disco == testsupport::Disco::Tmpfs ? "tmpfs" : "RLIMIT_FSIZE");
    Archivos vistos;
    QDataStream entrada(QByteArray::fromBase64(hecho->dicho.toLatin1()));
    entrada >> vistos;
    const QByteArray historia = vistos.value(QStringLiteral("historia"));
    ASSERT_EQ(historia.count("\r\n"), 20);
    // Index 19 is the twentieth line; chopped(1) removes its carriage return and mid(39) skips the
    // fixed-width part, leaving the description.
    EXPECT_EQ(LogLinea::Descifrar(historia.split('\n').at(19).chopped(1)).mid(39), "entrada 20");
    // A QMap returns its keys sorted, which makes the joined text predictable: the name with "
    // (2)" comes first because a space sorts before a dot.
    const auto logs = [&](const char *tras) {
        return vistos.keys().filter(QLatin1String(tras)).join(QStringLiteral(" | ")).toStdString();
    };
    const auto entera = [&](const char *archivo) {
        const QByteArray rotado = vistos.value(QLatin1String(archivo));
        EXPECT_EQ(rotado.size(), historia.size()) << archivo;
        EXPECT_TRUE(rotado == historia) << archivo;
    };
    EXPECT_EQ(logs("1/"), "1/Log 05.03.24 - 14.07.09.log");
    entera("1/Log 05.03.24 - 14.07.09.log");
    EXPECT_EQ(logs("2/"), "2/Log 05.03.24 - 14.07.09 (2).log | 2/Log 05.03.24 - 14.07.09.log");
    entera("2/Log 05.03.24 - 14.07.09.log");
}

// A line a full disk cuts short is taken back before the log rotates and again in the new log: the
// rotated log is the history whole, and the new one holds no piece of a line.
TEST(ActivityLogFullDisk, ALineCutShortIsTakenBackSoTheRotatedHistoryIsWhole) {
    mMainTramvale::ReiniciarSesion();
    const testsupport::ProgramFolderScope programa;
    platform::Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    const auto leer = [](const QString &ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("ilegible");
    };
    {
        clsLog log;
        for (int i = 1; i <= 3; ++i) log.AddLog(AccionLog::Normal, QStringLiteral("entrada %1").arg(i));
    }
    const QByteArray historia = leer(programa.file(QStringLiteral("Log.log")));
    ASSERT_EQ(historia.count("\r\n"), 3);
    // Room for a part of the next line in either file.
    const auto hecho = testsupport::EnDiscoLleno(historia.size() + 40, [] {
        clsLog log;
        log.AddLog(AccionLog::Error, QString(5000, 'x'));
        return QString();
    });
    platform::Clock::reset();
    ASSERT_TRUE(hecho.has_value());
    EXPECT_EQ(testsupport::ArchivosDe(programa.file(QStringLiteral("Logs"))),
              QStringList{QStringLiteral("Log 05.03.24 - 14.07.09.log")});
    EXPECT_EQ(leer(programa.file(QStringLiteral("Logs/Log 05.03.24 - 14.07.09.log"))), historia);
    // An empty result means the new log exists and holds nothing; a missing file would have read
    // as "ilegible".
    EXPECT_EQ(leer(programa.file(QStringLiteral("Log.log"))), QByteArray());
}
