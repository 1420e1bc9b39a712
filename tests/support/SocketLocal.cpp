/*
 * Makes, joins and writes to unix stream sockets by path. A test takes a path from rutaPropia,
 * gives it to escuchar for the listening end and to conectar for the other, and enviarTodo writes
 * on a connected descriptor. The descriptors returned are the caller's to close.
 */
#include "support/SocketLocal.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace testsupport::SocketLocal {

namespace {

std::atomic<int> g_rutas{0};

sockaddr_un direccion(const QByteArray &ruta) {
    sockaddr_un d{};
    d.sun_family = AF_UNIX;
    qstrncpy(d.sun_path, ruta.constData(), sizeof d.sun_path);
    return d;
}

}  // namespace

QByteArray rutaPropia(const char *base) {
    return QDir::temp()
        .filePath(QStringLiteral("tramvale-%1-%2-%3.sock")
                      .arg(QLatin1String(base))
                      .arg(QCoreApplication::applicationPid())
                      .arg(++g_rutas))
        .toUtf8();
}

int escuchar(const QByteArray &ruta) {
    sockaddr_un cabe;
    // The path needs room for its closing zero: with the 108 bytes Linux gives sun_path, 107 is
    // the longest that passes. A longer one would be cut by qstrncpy and bound under another name.
    if (ruta.size() >= qsizetype(sizeof cabe.sun_path)) {
        ADD_FAILURE() << "the socket path is too long for a unix socket: " << ruta.constData();
        return -1;
    }
    ::unlink(ruta.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un d = direccion(ruta);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&d), sizeof d) != 0 || ::listen(fd, 64) != 0) {
        ADD_FAILURE() << "could not listen at " << ruta.constData() << ": " << std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

int conectar(const QByteArray &ruta) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un d = direccion(ruta);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&d), sizeof d) == 0) return fd;
    ::close(fd);
    return -1;
}

bool enviarTodo(int fd, const char *datos, qsizetype largo) {
    for (qsizetype hecho = 0; hecho < largo;) {
        // With MSG_NOSIGNAL a peer that has gone is an error return; a SIGPIPE would end the test
        // process. One send may take only part, hence the loop.
        const ssize_t n = ::send(fd, datos + hecho, size_t(largo - hecho), MSG_NOSIGNAL);
        if (n <= 0) return false;
        hecho += n;
    }
    return true;
}

}  // namespace testsupport::SocketLocal
