#include "platform/files/TemporaryName.h"

#include "platform/runtime/EstaMaquina.h"

#include <signal.h>
#include <unistd.h>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <atomic>
#include <cerrno>
#include <limits>

namespace platform::TemporaryName {

namespace {

constexpr int kTokenLetters = 8;

// Letters only: a unique part never reads as the digits of the older form.
QString letters(quint64 value, int minimum) {
    QString text;
    do {
        text.prepend(QLatin1Char(char('a' + value % 26)));
        value /= 26;
    } while (value > 0 || text.size() < minimum);
    return text;
}

// Chosen once per process: a process that got the pid of an earlier one still names its files apart.
const QString &processToken() {
    static const QString token =
        letters(QRandomGenerator::system()->generate64(), kTokenLetters).right(kTokenLetters);
    return token;
}

const QString kCompanions = QStringLiteral("(?:-wal|-shm|-journal)?");

bool ended(qint64 pid) {
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    // A process that runs, or runs under another account, may still be writing it.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

QString hostPart() {
    static const QString host = [] {
        QString name = QSysInfo::machineHostName();
        for (QChar &c : name)
            if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-')) c = QLatin1Char('_');
        return name.isEmpty() ? QStringLiteral("localhost") : name;
    }();
    return host;
}

QString beside(const QString &target) {
    static std::atomic<quint64> counter{0};
    const EstaMaquina::Proceso yo = EstaMaquina::esteProceso();
    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : target.left(slash + 1);
    return folder + QLatin1Char('.') + target.mid(slash + 1) + QLatin1Char('.') + yo.maquina +
           QLatin1Char('-') + yo.arranque + QLatin1Char('.') + QString::number(yo.pid) + QLatin1Char('.') +
           yo.inicio + QLatin1Char('-') + processToken() + letters(++counter, 1) + QStringLiteral(".tmp");
}

bool isLeftover(const QString &fileName, qint64 writtenMs) {
    static const QRegularExpression current(
        QStringLiteral("^\\..+\\.([0-9a-f]*)-([0-9a-f]*)\\.(\\d+)\\.(\\d*)-[a-z]{%1}[a-z]+\\.tmp")
            .arg(kTokenLetters) +
        kCompanions + QLatin1Char('$'));
    static const QRegularExpression byHost(
        QStringLiteral("^\\..+\\.([A-Za-z0-9_-]+)\\.(\\d+)-[a-z]{%1}[a-z]+\\.tmp").arg(kTokenLetters) +
        kCompanions + QLatin1Char('$'));
    static const QRegularExpression older(QStringLiteral("^\\..+\\.(\\d+)-\\d+\\.tmp") + kCompanions +
                                          QLatin1Char('$'));
    if (const QRegularExpressionMatch m = current.match(fileName); m.hasMatch())
        return EstaMaquina::termino(
            {m.captured(1), m.captured(2), m.captured(3).toLongLong(), m.captured(4), writtenMs});
    // The forms of earlier versions are judged as those versions judged them.
    const qint64 own = ::getpid();
    if (const QRegularExpressionMatch m = byHost.match(fileName); m.hasMatch()) {
        if (m.captured(1) != hostPart()) return false;
        const qint64 pid = m.captured(2).toLongLong();
        // This version never names a file so: one with this process's pid is an earlier process's.
        return pid == own || ended(pid);
    }
    if (const QRegularExpressionMatch m = older.match(fileName); m.hasMatch()) {
        const qint64 pid = m.captured(1).toLongLong();
        return pid == own || ended(pid);
    }
    return false;
}

}  // namespace platform::TemporaryName
