/*
 * Makes and changes print queues with the CUPS command line tools, reads their jobs back over IPP,
 * and stands in for a server that fails. Each job query opens and closes its own connection to the
 * server the library names for the calling thread. crearCola records the last job id listed under
 * the queue's name, and trabajos uses it to hide older jobs. ServidorCaido keeps one socket path
 * for its whole life, and pasarA and responder change what lies behind it.
 */
#include "support/ServidorCupsPrueba.h"

#include <cups/cups.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace testsupport {

namespace {

QString carpeta() {
    return qEnvironmentVariable("TRAMVALE_TEST_CUPS_DIR");
}

// Numbers the sockets of this process; with the pid in the name, two live instances never share a
// path.
std::atomic<int> g_caidos{0};

}  // namespace

ServidorCupsPrueba::~ServidorCupsPrueba() {
    for (const QString &cola : m_colas) borrar(cola);
}

bool ServidorCupsPrueba::disponible() {
    return !carpeta().isEmpty() && QFile::exists(qEnvironmentVariable("CUPS_SERVER"));
}

bool ServidorCupsPrueba::orden(const QString &programa, const QStringList &argumentos, bool avisar) {
    QString ruta = QStandardPaths::findExecutable(programa);
    // A user's PATH may leave out the system folder where administration tools live, so it is
    // searched second.
    if (ruta.isEmpty()) ruta = QStandardPaths::findExecutable(programa, {QStringLiteral("/usr/sbin")});
    if (ruta.isEmpty()) {
        qWarning("%s: not found (scripts/setup installs it)", qPrintable(programa));
        return false;
    }
    QProcess proceso;
    proceso.start(ruta, argumentos);
    if (proceso.waitForFinished(30000) && proceso.exitStatus() == QProcess::NormalExit &&
        proceso.exitCode() == 0)
        return true;
    // In the test's output, beside the check that failed.
    if (avisar)
        qWarning("%s %s: %s", qPrintable(programa), qPrintable(argumentos.join(' ')),
                 proceso.readAllStandardError().constData());
    return false;
}

bool ServidorCupsPrueba::crearCola(const QString &cola) {
    borrar(cola);
    // Noted before lpadmin runs, so the destructor also removes a queue whose creation failed
    // halfway.
    m_colas << cola;
    const QDir dir(carpeta());
    if (!orden(QStringLiteral("lpadmin"),
               {QStringLiteral("-p"), cola, QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("file://") + dir.filePath(QStringLiteral("salida/") + cola),
                QStringLiteral("-P"), dir.filePath(QStringLiteral("archivo.ppd"))}))
        return false;
    // The list comes sorted by id, so its last job has the highest. If jobs 4 and 7 are left from
    // before, 7 is stored and trabajos shows only ids from 8 on.
    const QList<Trabajo> anteriores = historia(cola);
    m_anteriores.insert(cola, anteriores.isEmpty() ? 0 : anteriores.last().id);
    return true;
}

bool ServidorCupsPrueba::rechazar(const QString &cola, const QString &motivo) {
    return orden(QStringLiteral("cupsreject"), {QStringLiteral("-r"), motivo, cola});
}

bool ServidorCupsPrueba::detener(const QString &cola, const QString &motivo) {
    return orden(QStringLiteral("cupsdisable"), {QStringLiteral("-r"), motivo, cola});
}

bool ServidorCupsPrueba::borrar(const QString &cola) {
    // Made afresh, a queue is first removed: one that is not there is no news.
    return orden(QStringLiteral("lpadmin"), {QStringLiteral("-x"), cola}, false);
}

namespace {

// The jobs the server listed, each as its attributes by name; the server sets a separator between
// two jobs.
QList<QHash<QByteArray, ipp_attribute_t *>> listarTrabajos(ipp_t *respuesta) {
    // The attributes still belong to the response: the list must not be used after ippDelete.
    QList<QHash<QByteArray, ipp_attribute_t *>> lista;
    QHash<QByteArray, ipp_attribute_t *> trabajo;
    const auto cerrar = [&] {
        // A group without a job id is dropped, such as the charset and language attributes that
        // open the response.
        if (trabajo.contains("job-id")) lista << trabajo;
        trabajo.clear();
    };
    for (ipp_attribute_t *a = ippFirstAttribute(respuesta); a; a = ippNextAttribute(respuesta)) {
        if (ippGetName(a))
            trabajo.insert(ippGetName(a), a);
        else
            cerrar();
    }
    // No separator follows the last job, so it is added here.
    cerrar();
    return lista;
}

ipp_t *pedirTrabajos(http_t *http, const QString &cola, const char *cuales) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", cola.toUtf8().constData());
    ipp_t *pedido = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, cuales);
    // The server shows a job's name only to its owner.
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char *const atributos[] = {"job-id", "copies", "job-name"};
    ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(atributos)), nullptr, atributos);
    // The library frees the request, even on failure; the caller must delete the response, which
    // may be null.
    return cupsDoRequest(http, pedido, "/");
}

http_t *conectarPrivado() {
    // Blocking, with a limit of 5000 ms to connect; null when that fails.
    return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
}

}  // namespace

QList<ServidorCupsPrueba::Trabajo> ServidorCupsPrueba::trabajos(const QString &cola) const {
    QList<Trabajo> lista = historia(cola);
    // Gives 0 for a queue crearCola did not record, which hides nothing.
    const int anterior = m_anteriores.value(cola);
    lista.removeIf([anterior](const Trabajo &t) { return t.id <= anterior; });
    return lista;
}

QList<ServidorCupsPrueba::Trabajo> ServidorCupsPrueba::historia(const QString &cola) {
    QList<Trabajo> lista;
    http_t *http = conectarPrivado();
    if (!http) return lista;
    ipp_t *respuesta = pedirTrabajos(http, cola, "all");
    for (const auto &atributos : listarTrabajos(respuesta)) {
        Trabajo trabajo;
        trabajo.id = ippGetInteger(atributos.value("job-id"), 0);
        if (ipp_attribute_t *a = atributos.value("copies")) trabajo.copias = ippGetInteger(a, 0);
        if (ipp_attribute_t *a = atributos.value("job-name"))
            trabajo.nombre = QString::fromUtf8(ippGetString(a, 0, nullptr));
        // The id is padded to five digits: job 42 is kept in spool/d00042-001.
        trabajo.archivo = QDir(carpeta()).filePath(
            QStringLiteral("spool/d%1-001").arg(trabajo.id, 5, 10, QLatin1Char('0')));
        lista << trabajo;
    }
    // Done after the loop, since the names and numbers copied above are read from attributes the
    // response owns.
    ippDelete(respuesta);
    httpClose(http);
    std::sort(lista.begin(), lista.end(), [](const Trabajo &a, const Trabajo &b) { return a.id < b.id; });
    return lista;
}

QByteArray ServidorCupsPrueba::Trabajo::documento() const {
    QFile tomado(archivo);
    return tomado.open(QIODevice::ReadOnly) ? tomado.readAll() : QByteArray();
}

QByteArray ServidorCupsPrueba::impreso(const QString &cola) const {
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        http_t *http = conectarPrivado();
        ipp_t *respuesta = http ? pedirTrabajos(http, cola, "not-completed") : nullptr;
        // A failed connection or request counts as still pending, so it is tried again until the
        // 30 s run out instead of reading the output too early.
        const bool pendientes = !respuesta || !listarTrabajos(respuesta).isEmpty();
        ippDelete(respuesta);
        httpClose(http);
        if (!pendientes) break;
        if (reloj.elapsed() > 30000) return {};
        QThread::msleep(100);
    }
    QFile archivo(QDir(carpeta()).filePath(QStringLiteral("salida/") + cola));
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

ServidorCaido::ServidorCaido(Modo modo) {
    m_ruta = QDir::temp()
                 .filePath(QStringLiteral("tramvale-cups-%1-%2.sock")
                               .arg(QCoreApplication::applicationPid())
                               .arg(++g_caidos))
                 .toUtf8();
    pasarA(modo);
    cupsSetServer(m_ruta.constData());
}

ServidorCaido::~ServidorCaido() {
    // Null takes the calling thread back to the library's default server.
    cupsSetServer(nullptr);
    cerrar();
}

void ServidorCaido::cerrar() {
    for (const int tomada : m_tomadas) ::close(tomada);
    m_tomadas.clear();
    if (m_socket >= 0) ::close(m_socket);
    // Marks the descriptor as closed, so a later call cannot close the same number once it belongs
    // to something else.
    m_socket = -1;
    ::unlink(m_ruta.constData());
}

void ServidorCaido::pasarA(Modo modo) {
    // Removes the old socket file first, because bind fails on a path that already exists.
    cerrar();
    m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un direccion{};
    direccion.sun_family = AF_UNIX;
    qstrncpy(direccion.sun_path, m_ruta.constData(), sizeof direccion.sun_path);
    ::bind(m_socket, reinterpret_cast<sockaddr *>(&direccion), sizeof direccion);
    // Once listening, the system completes connections by itself, so a client connects and then
    // waits for an answer that never comes.
    if (modo == Modo::Mudo) {
        ::listen(m_socket, 16);
    } else {
        // The file stays, nothing listens: as a server that stopped.
        ::close(m_socket);
        m_socket = -1;
    }
}

int ServidorCaido::conexiones() {
    if (m_socket >= 0) {
        pollfd pendiente{m_socket, POLLIN, 0};
        // A zero timeout only asks whether a connection is waiting, so accept does not block when
        // there is none.
        while (::poll(&pendiente, 1, 0) > 0) {
            const int tomada = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
            if (tomada < 0) break;
            // Kept open: closing it would tell the client the server had gone, instead of leaving
            // it waiting.
            m_tomadas.push_back(tomada);
        }
    }
    // Includes those taken in earlier calls; cerrar empties the list, so the count restarts at
    // each pasarA.
    return int(m_tomadas.size());
}

bool ServidorCaido::responder() {
    if (!ServidorCupsPrueba::disponible()) return false;
    // Frees the path for the link, which is not made over an existing file. Connecting through the
    // link reaches the real server's socket, while the library keeps the same name.
    cerrar();
    return QFile::link(qEnvironmentVariable("CUPS_SERVER"), QString::fromUtf8(m_ruta));
}

}  // namespace testsupport
