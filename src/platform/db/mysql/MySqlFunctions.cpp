/*
 * Installs the stored routines of a script: the text is split at lines holding just $$, and each
 * piece runs as one statement after a DROP of the routine it creates. Semicolons inside a body
 * therefore never split it.
 */
#include "platform/db/mysql/MySqlFunctions.h"

#include "platform/files/Paths.h"
#include "platform/runtime/ErrorState.h"

#include <QFile>
#include <QRegularExpression>

namespace platform::db {

namespace {

constexpr long kFileNotFound = 53;

QString dropStatementFor(const QString &routine) {
    // The name must follow FUNCTION or PROCEDURE directly, as word characters without quotes.
    // "create function CCUR(" gives DROP FUNCTION IF EXISTS CCUR; with no match the result is
    // empty and the piece runs without a DROP.
    static const QRegularExpression header(QStringLiteral("\\bCREATE\\s+(FUNCTION|PROCEDURE)\\s+(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = header.match(routine);
    if (!match.hasMatch()) return {};
    return QStringLiteral("DROP %1 IF EXISTS %2").arg(match.captured(1).toUpper(), match.captured(2));
}

// True for blank text too, so what follows the last $$ is not sent as an empty statement.
bool onlyComments(const QString &text) {
    for (const QString &line : text.split('\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1String("--"))) return false;
    }
    return true;
}

}  // namespace

QStringList mySqlRoutines(const QString &script) {
    QStringList routines;
    QString current;
    const QStringList lines = QString(script).replace(QLatin1String("\r\n"), QLatin1String("\n")).split('\n');
    for (const QString &line : lines) {
        if (line.trimmed() == QLatin1String("$$")) {
            if (!onlyComments(current)) routines << current.trimmed();
            current.clear();
        } else {
            current += line + '\n';
        }
    }
    if (!onlyComments(current)) routines << current.trimmed();
    return routines;
}

void installMySqlFunctions(Driver &driver, const QString &scriptPath) {
    QFile file(scriptPath);
    if (!file.open(QIODevice::ReadOnly))
        throw VbError(kFileNotFound, QStringLiteral("No se encontró el archivo ") + scriptPath);
    for (const QString &routine : mySqlRoutines(QString::fromUtf8(file.readAll()))) {
        const QString drop = dropStatementFor(routine);
        // CREATE fails on a routine that exists, so the DROP must come first for the script to run
        // again.
        if (!drop.isEmpty()) driver.execute(drop);
        driver.execute(routine);
    }
}

void installMySqlFunctions(Driver &driver) {
    installMySqlFunctions(driver, Paths::schemaFolder() + QStringLiteral("/mysql/functions.sql"));
}

}  // namespace platform::db
