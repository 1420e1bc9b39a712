#include "support/DiscoLleno.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <csignal>
#include <cstdio>

namespace testsupport {

std::optional<QString> EnDiscoLleno(long long limite, const std::function<QString()> &escritura) {
    int tubo[2];
    if (::pipe(tubo) != 0) return std::nullopt;
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t hijo = ::fork();
    if (hijo < 0) return std::nullopt;
    if (hijo == 0) {
        ::close(tubo[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit tope{};
        ::getrlimit(RLIMIT_FSIZE, &tope);
        tope.rlim_cur = rlim_t(limite);
        if (::setrlimit(RLIMIT_FSIZE, &tope) != 0) ::_exit(3);
        // A pipe is no file: what the child tells goes through whole.
        QByteArray dicho;
        try {
            dicho = escritura().toUtf8();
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

QStringList ArchivosDe(const QString &carpeta) {
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace testsupport
