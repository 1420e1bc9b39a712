#include "platform/runtime/EstaMaquina.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QStringList>
#include <cerrno>
#include <limits>
#include <mutex>

namespace platform::EstaMaquina {

namespace {

std::mutex g_mutex;
Lector g_lector;

Lector lectorDePrueba() {
    const std::lock_guard<std::mutex> cierre(g_mutex);
    return g_lector;
}

int leer(const QString &ruta, QByteArray &contenido) {
    contenido.clear();
    const Lector lector = lectorDePrueba();
    return lector ? lector(ruta, contenido) : leerDelSistema(ruta, contenido);
}

// The machine id is to be shown to no one: a keyed hash of it, as systemd advises, tells machines
// apart all the same.
QString apartado(const QByteArray &valor, int digitos) {
    const QByteArray limpio = valor.trimmed();
    if (limpio.isEmpty()) return {};
    const QByteArray hash = QMessageAuthenticationCode::hash(
        limpio, QByteArrayLiteral("tramvale-esta-maquina"), QCryptographicHash::Sha256);
    return QString::fromLatin1(hash.toHex().left(digitos));
}

QString idDe(const QString &ruta, int digitos) {
    QByteArray contenido;
    return leer(ruta, contenido) == 0 ? apartado(contenido, digitos) : QString();
}

Proceso leerEsteProceso() {
    QString maquina = idDe(QStringLiteral("/etc/machine-id"), 16);
    // Where systemd's file is missing, D-Bus keeps the same id.
    if (maquina.isEmpty()) maquina = idDe(QStringLiteral("/var/lib/dbus/machine-id"), 16);
    const qint64 pid = ::getpid();
    return {maquina, arranque(), pid, inicio(pid)};
}

// Clocks of terminals and of the file server that share a folder may differ by this much: a time
// this close to the boot's start is not taken for one before it.
constexpr qint64 kHolguraMs = 60 * 1000;

qint64 msDe(clockid_t reloj) {
    timespec t{};
    ::clock_gettime(reloj, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// No process has the pid (one of another account, or hidden from this one, still has it).
bool sinProceso(qint64 pid) {
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

int leerDelSistema(const QString &ruta, QByteArray &contenido) {
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    // The files of /proc tell no size: read to their end.
    char datos[4096];
    int error = 0;
    for (;;) {
        const ssize_t n = ::read(fd, datos, sizeof datos);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        contenido.append(datos, n);
    }
    ::close(fd);
    return error;
}

QString id() {
    return esteProceso().maquina;
}

QString arranque() {
    return idDe(QStringLiteral("/proc/sys/kernel/random/boot_id"), 12);
}

// Field 22 of /proc/<pid>/stat; the command's name (field 2) may hold blanks and parentheses, so
// the fields are counted after its last ')'.
QString inicio(qint64 pid) {
    QByteArray stat;
    if (pid <= 0 || leer(QStringLiteral("/proc/%1/stat").arg(pid), stat) != 0) return {};
    const qsizetype fin = stat.lastIndexOf(')');
    if (fin < 0) return {};
    const QList<QByteArray> campos = stat.mid(fin + 1).simplified().split(' ');
    // Counted from field 3 (the state).
    constexpr int kInicio = 22 - 3;
    if (campos.size() <= kInicio) return {};
    bool numero = false;
    campos.at(kInicio).toULongLong(&numero);
    return numero ? QString::fromLatin1(campos.at(kInicio)) : QString();
}

Proceso esteProceso() {
    // A test's reader may change what this process is; the system's answer changes only in a child
    // made by fork().
    if (lectorDePrueba()) return leerEsteProceso();
    static std::mutex mutex;
    static Proceso propio;
    const std::lock_guard<std::mutex> cierre(mutex);
    if (propio.pid != ::getpid()) propio = leerEsteProceso();
    return propio;
}

// The clock now less the time since the boot, suspends included: a clock set right after the boot
// (a wrong hardware clock mended from the network) moves the boot's start with it, so it compares
// with times stamped by that clock.
qint64 comienzoDelArranque() {
    return msDe(CLOCK_REALTIME) - msDe(CLOCK_BOOTTIME);
}

bool termino(const Proceso &p) {
    const Proceso yo = esteProceso();
    if (yo.maquina.isEmpty() || p.maquina != yo.maquina) return false;
    // An earlier boot wrote before this one began; a time not known (a name only) is taken for it.
    if (!p.arranque.isEmpty() && !yo.arranque.isEmpty() && p.arranque != yo.arranque)
        return p.escrito == 0 || p.escrito < comienzoDelArranque() - kHolguraMs;
    if (p.pid <= 0 || p.pid > std::numeric_limits<pid_t>::max()) return false;
    const QString ahora = inicio(p.pid);
    // A start time not known on either side cannot tell a later process with the same pid apart.
    if (!ahora.isEmpty()) return !p.inicio.isEmpty() && ahora != p.inicio;
    return sinProceso(p.pid);
}

void setReaderForTests(Lector lector) {
    const std::lock_guard<std::mutex> cierre(g_mutex);
    g_lector = std::move(lector);
}

}  // namespace platform::EstaMaquina
