#pragma once

#include <QByteArray>

// Unix sockets the tests' stand-in servers listen on.
namespace testsupport::SocketLocal {

// A path in the temporary folder no other socket of this process or of another one has:
// tramvale-<base>-<pid>-<n>.sock.
QByteArray rutaPropia(const char *base);
// A socket listening at the path (an earlier file there is removed); -1 when it could not be made,
// which fails the test saying so.
int escuchar(const QByteArray &ruta);
// A socket connected to the path; -1 when nothing listens there.
int conectar(const QByteArray &ruta);
// Sends all of it; false when the connection failed first.
bool enviarTodo(int fd, const char *datos, qsizetype largo);
inline bool enviarTodo(int fd, const QByteArray &datos) {
    return enviarTodo(fd, datos.constData(), datos.size());
}

}  // namespace testsupport::SocketLocal
