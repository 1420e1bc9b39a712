#include "support/ServidorCupsPrueba.h"

#include <cups/cups.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

std::atomic<int> g_caidos{0};

}  // namespace

ServidorCupsPrueba::~ServidorCupsPrueba() {
    for (const QString &cola : m_colas) borrar(cola);
}

bool ServidorCupsPrueba::disponible() {
    return !carpeta().isEmpty() && QFile::exists(qEnvironmentVariable("CUPS_SERVER"));
}

bool ServidorCupsPrueba::orden(const QString &programa, const QStringList &argumentos) {
    QString ruta = QStandardPaths::findExecutable(programa);
    if (ruta.isEmpty()) ruta = QStandardPaths::findExecutable(programa, {QStringLiteral("/usr/sbin")});
    if (ruta.isEmpty()) return false;
    QProcess proceso;
    proceso.start(ruta, argumentos);
    return proceso.waitForFinished(30000) && proceso.exitStatus() == QProcess::NormalExit &&
           proceso.exitCode() == 0;
}

bool ServidorCupsPrueba::crearCola(const QString &cola) {
    borrar(cola);
    m_colas << cola;
    const QDir dir(carpeta());
    return orden(QStringLiteral("lpadmin"),
                 {QStringLiteral("-p"), cola, QStringLiteral("-E"), QStringLiteral("-v"),
                  QStringLiteral("file://") + dir.filePath(QStringLiteral("salida/") + cola),
                  QStringLiteral("-P"), dir.filePath(QStringLiteral("archivo.ppd"))});
}

bool ServidorCupsPrueba::rechazar(const QString &cola, const QString &motivo) {
    return orden(QStringLiteral("cupsreject"), {QStringLiteral("-r"), motivo, cola});
}

bool ServidorCupsPrueba::detener(const QString &cola, const QString &motivo) {
    return orden(QStringLiteral("cupsdisable"), {QStringLiteral("-r"), motivo, cola});
}

bool ServidorCupsPrueba::borrar(const QString &cola) {
    return orden(QStringLiteral("lpadmin"), {QStringLiteral("-x"), cola});
}

QList<ServidorCupsPrueba::Trabajo> ServidorCupsPrueba::trabajos(const QString &cola) const {
    QList<Trabajo> lista;
    http_t *http =
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    if (!http) return lista;
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", cola.toUtf8().constData());
    ipp_t *pedido = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    // The server shows a job's name only to its owner.
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char *const atributos[] = {"job-id", "copies", "job-name", "job-state"};
    ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(atributos)), nullptr, atributos);
    ipp_t *respuesta = cupsDoRequest(http, pedido, "/");
    Trabajo trabajo;
    const auto cerrar = [&] {
        if (trabajo.id > 0) {
            trabajo.archivo = QDir(carpeta()).filePath(
                QStringLiteral("spool/d%1-001").arg(trabajo.id, 5, 10, QLatin1Char('0')));
            lista << trabajo;
        }
        trabajo = {};
    };
    for (ipp_attribute_t *a = ippFirstAttribute(respuesta); a; a = ippNextAttribute(respuesta)) {
        if (!ippGetName(a)) {
            cerrar();
            continue;
        }
        const QByteArray nombre = ippGetName(a);
        if (nombre == "job-id") trabajo.id = ippGetInteger(a, 0);
        if (nombre == "copies") trabajo.copias = ippGetInteger(a, 0);
        if (nombre == "job-name") trabajo.nombre = QString::fromUtf8(ippGetString(a, 0, nullptr));
        if (nombre == "job-state") trabajo.estado = ippGetInteger(a, 0);
    }
    cerrar();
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
    const auto pendiente = [](const Trabajo &t) { return t.estado < IPP_JSTATE_CANCELED; };
    for (QList<Trabajo> lista = trabajos(cola); std::any_of(lista.begin(), lista.end(), pendiente);
         lista = trabajos(cola)) {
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
    cupsSetServer(nullptr);
    cerrar();
}

void ServidorCaido::cerrar() {
    if (m_socket >= 0) ::close(m_socket);
    m_socket = -1;
    ::unlink(m_ruta.constData());
}

void ServidorCaido::pasarA(Modo modo) {
    cerrar();
    m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un direccion{};
    direccion.sun_family = AF_UNIX;
    qstrncpy(direccion.sun_path, m_ruta.constData(), sizeof direccion.sun_path);
    ::bind(m_socket, reinterpret_cast<sockaddr *>(&direccion), sizeof direccion);
    if (modo == Modo::Mudo) {
        ::listen(m_socket, 16);
    } else {
        // The file stays, nothing listens: as a server that stopped.
        ::close(m_socket);
        m_socket = -1;
    }
}

bool ServidorCaido::responder() {
    if (!ServidorCupsPrueba::disponible()) return false;
    cerrar();
    return QFile::link(qEnvironmentVariable("CUPS_SERVER"), QString::fromUtf8(m_ruta));
}

}  // namespace testsupport
