// Every session a statement runs in is one the driver set up: the connector's own reconnection,
// which would send the statement again into a session in the server's default modes (where a
// backslash escapes the quote after it), is off whatever the data source or the text asks.
#include "platform/db/ErrorTranslation.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/odbc/OdbcDriver.h"
#include "support/OdbcTestDatabase.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"
#include "support/VbErrorOf.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <chrono>
#include <optional>

using namespace platform::db;
using testsupport::OdbcTestDatabase;
using testsupport::vbErrorNumberOf;

namespace {

TEST(OdbcConnectionText, TheConnectorsOwnReconnectionIsTurnedOffWhateverTheTextAsks) {
    const struct {
        const char *dado, *enviado;
    } casos[] = {
        {"DSN=vorn", "DSN=vorn;AUTO_RECONNECT=0"},
        {"DSN=vorn;OPTION=4194307", "DSN=vorn;OPTION=3;AUTO_RECONNECT=0"},
        {"DSN=vorn;options=4194304;UID=u", "DSN=vorn;options=0;UID=u;AUTO_RECONNECT=0"},
        {"DSN=vorn;OPTION=3", "DSN=vorn;OPTION=3;AUTO_RECONNECT=0"},
        {"DSN=vorn;Auto_Reconnect=1;UID=u", "DSN=vorn;UID=u;AUTO_RECONNECT=0"},
        {"DSN=vorn;INITSTMT={SET a=1;SET b=2}", "DSN=vorn;INITSTMT={SET a=1;SET b=2};AUTO_RECONNECT=0"},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(OdbcDriver::withoutOwnReconnect(QString::fromUtf8(caso.dado)),
                  QString::fromUtf8(caso.enviado))
            << caso.dado;
}

// The user's data-source file with one more data source: the test's own, as the test server's but
// with the connector's reconnection asked for. Put back at the end.
class OrigenQueReconecta {
public:
    OrigenQueReconecta() : m_antes(qEnvironmentVariable("ODBCINI")) {
        QFile actual(m_antes);
        if (m_antes.isEmpty() || !actual.open(QIODevice::ReadOnly)) return;
        const QString todo = QString::fromUtf8(actual.readAll());
        const QString origen = qEnvironmentVariable("TRAMVALE_TEST_DSN");
        const QRegularExpression seccion(QStringLiteral("^\\[") + QRegularExpression::escape(origen) +
                                             QStringLiteral("\\]\\s*$(.*?)(?=^\\[|\\z)"),
                                         QRegularExpression::MultilineOption |
                                             QRegularExpression::DotMatchesEverythingOption |
                                             QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = seccion.match(todo);
        if (!m.hasMatch()) return;
        QStringList lineas;
        for (const QString &linea : m.captured(1).split('\n', Qt::SkipEmptyParts))
            if (!linea.trimmed().startsWith(QLatin1String("Option"), Qt::CaseInsensitive)) lineas << linea;
        lineas << QStringLiteral("Option=%1").arg(3 | OdbcDriver::kReconnectOption);
        QFile nuevo(m_carpeta.file(QStringLiteral("odbc.ini")));
        if (!nuevo.open(QIODevice::WriteOnly)) return;
        nuevo.write((todo + QStringLiteral("\n[odbct_reconecta]\n") + lineas.join('\n') + '\n').toUtf8());
        nuevo.close();
        qputenv("ODBCINI", nuevo.fileName().toUtf8());
        m_nombre = QStringLiteral("odbct_reconecta");
    }
    ~OrigenQueReconecta() {
        if (!m_nombre.isEmpty()) qputenv("ODBCINI", m_antes.toUtf8());
    }
    OrigenQueReconecta(const OrigenQueReconecta &) = delete;
    OrigenQueReconecta &operator=(const OrigenQueReconecta &) = delete;
    // Empty where the data sources are not in a file of the user's.
    const QString &nombre() const { return m_nombre; }

private:
    testsupport::TempDir m_carpeta;
    QString m_antes;
    QString m_nombre;
};

class OdbcSesionPropia : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN is not set";
        db = std::make_unique<OdbcTestDatabase>();
        db->driver().execute(
            QStringLiteral("CREATE TABLE odbct_valores (Id INT PRIMARY KEY, Texto VARCHAR(40))"));
    }
    QVariant uno(OdbcDriver &d, const QString &sql) { return d.query(sql).rows.at(0).at(0); }
    // Ends the session from another connection, and waits until the server has let it go.
    void matar(long long sesion) {
        OdbcDriver &otra = db->driver();
        otra.execute(QStringLiteral("KILL %1").arg(sesion));
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (uno(otra, QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1")
                             .arg(sesion))
                       .toInt() > 0 &&
               std::chrono::steady_clock::now() < limite)
            QThread::msleep(10);
    }
    std::unique_ptr<OdbcTestDatabase> db;
};

TEST_F(OdbcSesionPropia, AfterTheServerEndsTheSessionTheNextStatementRunsInOneTheDriverSetUp) {
    // A backslash before a quote, and two backslashes: where backslashes escape, the value changes or
    // the statement breaks.
    const QString valor = QStringLiteral("a\\'b\\\\c");
    const OrigenQueReconecta origen;
    const QString base = db->databaseText();
    struct Caso {
        QString como, texto;
    };
    std::vector<Caso> casos{
        {QStringLiteral("OPTION in the text"),
         base + QStringLiteral("OPTION=%1").arg(3 | OdbcDriver::kReconnectOption)},
        {QStringLiteral("AUTO_RECONNECT in the text"), base + QStringLiteral("AUTO_RECONNECT=1")},
    };
    if (!origen.nombre().isEmpty())
        casos.push_back(
            {QStringLiteral("the data source's Option"),
             QStringLiteral("DSN=") + origen.nombre() + QStringLiteral(";DATABASE=") + db->name()});
    else
        ADD_FAILURE() << "the test server's data sources are in no file of the user's (ODBCINI)";
    int id = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.como.toStdString());
        OdbcDriver nuestra(caso.texto);
        const auto comprobarSesion = [&](long long muerta) {
            EXPECT_NE(uno(nuestra, QStringLiteral("SELECT CONNECTION_ID()")).toLongLong(), muerta);
            EXPECT_TRUE(uno(nuestra, QStringLiteral("SELECT @@SESSION.sql_mode"))
                            .toString()
                            .split(',')
                            .contains(QLatin1String("NO_BACKSLASH_ESCAPES")));
        };

        // A read first after the loss.
        long long sesion = uno(nuestra, QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
        matar(sesion);
        EXPECT_EQ(uno(nuestra, QStringLiteral("SELECT ") + SqlQuote::text(valor)).toString(), valor);
        comprobarSesion(sesion);

        // A write first after the loss: it runs in a session set up, or is said lost (never sent into
        // another) and runs so when sent again.
        sesion = uno(nuestra, QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
        matar(sesion);
        const QString escribir =
            QStringLiteral("INSERT INTO odbct_valores VALUES (%1, ").arg(++id) + SqlQuote::text(valor) + ')';
        QString dicho;
        if (vbErrorNumberOf([&] { nuestra.execute(escribir); }, &dicho) != 0) {
            EXPECT_EQ(dicho, ErrorTranslation::text(ErrorTranslation::Failure::ConnectionLost));
            nuestra.execute(escribir);
        }
        const QueryResult guardado =
            db->driver().queryBound(QStringLiteral("SELECT Texto FROM odbct_valores WHERE Id = ?"), {id});
        ASSERT_EQ(guardado.rows.size(), 1u);
        EXPECT_EQ(guardado.rows[0][0].toString(), valor);
        comprobarSesion(sesion);
    }
}

}  // namespace
