#include "support/DiscoLleno.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <csignal>
#include <cstdio>

namespace testsupport {

namespace {

constexpr long long BytesDelDisco = 1 << 20;

// Runs `trabajo` in a child process and gives what it returned, or nothing when the child failed.
std::optional<QString> enHijo(const std::function<QString()> &trabajo) {
    int tubo[2];
    if (::pipe(tubo) != 0) return std::nullopt;
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t hijo = ::fork();
    if (hijo < 0) return std::nullopt;
    if (hijo == 0) {
        ::close(tubo[0]);
        // A pipe is no file: what the child tells goes through whole.
        QByteArray dicho;
        try {
            dicho = trabajo().toUtf8();
        } catch (...) {
            ::_exit(5);  // the parent sees a child that failed
        }
        for (qsizetype hecho = 0; hecho < dicho.size();) {
            const ssize_t n = ::write(tubo[1], dicho.constData() + hecho, std::size_t(dicho.size() - hecho));
            if (n <= 0) ::_exit(4);
            hecho += n;
        }
        ::_exit(0);
    }
    ::close(tubo[1]);
    QByteArray dicho;
    char bloque[4096];
    for (ssize_t n; (n = ::read(tubo[0], bloque, sizeof bloque)) != 0;) {
        if (n < 0) break;
        dicho.append(bloque, n);
    }
    ::close(tubo[0]);
    int estado = 0;
    if (::waitpid(hijo, &estado, 0) != hijo || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        return std::nullopt;
    return QString::fromUtf8(dicho);
}

// Every file of this process stops at `limite` bytes; the write past it fails with its error.
void limitarArchivos(long long limite) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit tope{};
    ::getrlimit(RLIMIT_FSIZE, &tope);
    tope.rlim_cur = rlim_t(limite);
    if (::setrlimit(RLIMIT_FSIZE, &tope) != 0) ::_exit(3);
}

bool escribirEn(const char *archivo, const QByteArray &texto) {
    const int fd = ::open(archivo, O_WRONLY);
    if (fd < 0) return false;
    const bool escrito = ::write(fd, texto.constData(), std::size_t(texto.size())) == texto.size();
    ::close(fd);
    return escrito;
}

// A tmpfs on `carpeta` seen by this process alone: with the machine's privileges, or as the root
// of a user namespace of its own where the machine lets unprivileged users have one.
bool montarTmpfs(const QString &carpeta) {
    if (::unshare(CLONE_NEWNS) != 0) {
        const QByteArray uid = QByteArray::number(::getuid()), gid = QByteArray::number(::getgid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        if (!escribirEn("/proc/self/setgroups", "deny") ||
            !escribirEn("/proc/self/uid_map", "0 " + uid + " 1") ||
            !escribirEn("/proc/self/gid_map", "0 " + gid + " 1"))
            return false;
    }
    // Nothing mounted from here on reaches the machine's own mounts. A change of propagation reads
    // no source nor type: they are named all the same, as valgrind checks them.
    if (::mount("none", "/", "none", MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    const QByteArray opciones = "size=" + QByteArray::number(BytesDelDisco);
    return ::mount("tmpfs", QFile::encodeName(carpeta).constData(), "tmpfs", 0, opciones.constData()) == 0;
}

// Writes a file into `carpeta` until the file system has no byte left.
void rellenar(const QString &carpeta) {
    const int fd = ::open(QFile::encodeName(carpeta + QStringLiteral("/.relleno")).constData(),
                          O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) ::_exit(6);
    const QByteArray bloque(4096, '\0');
    while (::write(fd, bloque.constData(), std::size_t(bloque.size())) > 0) {
    }
    ::close(fd);
}

}  // namespace

std::optional<QString> EnDiscoLleno(long long limite, const std::function<QString()> &escritura) {
    return enHijo([&] {
        limitarArchivos(limite);
        return escritura();
    });
}

std::optional<DiscoPequenio> EnDiscoPequenio(
    const QString &carpeta, const std::function<QString(const std::function<void()> &llenar)> &escritura) {
    // The child's answer begins with the letter of its disk.
    const std::optional<QString> respuesta = enHijo([&] {
        const bool montado = montarTmpfs(carpeta);
        return (montado ? QStringLiteral("T") : QStringLiteral("L")) + escritura([&] {
                   if (montado)
                       rellenar(carpeta);
                   else
                       limitarArchivos(0);
               });
    });
    if (!respuesta || respuesta->isEmpty()) return std::nullopt;
    return DiscoPequenio{respuesta->startsWith('T') ? Disco::Tmpfs : Disco::LimiteDeArchivos,
                         respuesta->mid(1)};
}

QStringList ArchivosDe(const QString &carpeta) {
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace testsupport
