#include "platform/printer/RespuestaIpp.h"

#include <cups/ipp.h>

namespace platform::printer::RespuestaIpp {

namespace {

// The successful statuses are the first class of IPP's: 0x0000 to 0x00FF; the server's errors
// are 0x0500 to 0x05FF.
constexpr int kPrimeraNoExitosa = 0x0100;
constexpr int kPrimerErrorDelServidor = 0x0500;
constexpr int kTrasErroresDelServidor = 0x0600;

// A failure the server answered, in Spanish, and whether the server's own words may add a reason
// to it: "The printer or class does not exist" only says again what the Spanish says, while a
// document it could not read, an option it refused or its own trouble come with the why.
struct Conocido {
    ipp_status_t estado;
    const char *espanol;
    bool conRazon;
};

const Conocido kConocidos[] = {
    {IPP_STATUS_ERROR_NOT_FOUND, "no está en el servidor de impresión", false},
    {IPP_STATUS_ERROR_GONE, "no está en el servidor de impresión", false},
    {IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, "no acepta trabajos", false},
    {IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED, "está desactivada en el servidor de impresión", false},
    {IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, "no admite documentos PDF", false},
    {IPP_STATUS_ERROR_DOCUMENT_FORMAT_ERROR, "no pudo leer el documento", true},
    {IPP_STATUS_ERROR_DOCUMENT_UNPRINTABLE, "no pudo leer el documento", true},
    {IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES, "no admite las opciones del trabajo", true},
    {IPP_STATUS_ERROR_CONFLICTING, "no admite las opciones del trabajo", true},
    {IPP_STATUS_ERROR_REQUEST_ENTITY, "el documento es demasiado grande para el servidor de impresión",
     false},
    {IPP_STATUS_ERROR_FORBIDDEN, "el servidor de impresión no permite imprimir en ella", false},
    {IPP_STATUS_ERROR_NOT_AUTHENTICATED, "el servidor de impresión no permite imprimir en ella", false},
    {IPP_STATUS_ERROR_NOT_AUTHORIZED, "el servidor de impresión no permite imprimir en ella", false},
    {IPP_STATUS_ERROR_BUSY, "está ocupada", false},
    {IPP_STATUS_ERROR_TOO_MANY_JOBS, "tiene demasiados trabajos pendientes", false},
    {IPP_STATUS_ERROR_JOB_CANCELED, "el trabajo fue cancelado", false},
    {IPP_STATUS_ERROR_DEVICE, "la impresora informó un error", true},
    {IPP_STATUS_ERROR_TIMEOUT, "el servidor de impresión dejó de esperar el documento", false},
    {IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, "el servidor de impresión no está disponible", false},
    {IPP_STATUS_ERROR_TEMPORARY, "el servidor de impresión tuvo un error pasajero", true},
    {IPP_STATUS_ERROR_INTERNAL, "el servidor de impresión tuvo un error interno", true},
};

// What the server says of a queue that refuses jobs, or is stopped, when nobody gave a reason: its
// own name for the state the Spanish already says.
const QStringList kPropiosRechazo = {QStringLiteral("Rejecting Jobs")};
const QStringList kPropiosDetenida = {QStringLiteral("Paused"), QStringLiteral("Stopped")};

QString sinPuntoFinal(QString texto) {
    texto = texto.trimmed();
    while (texto.endsWith(QLatin1Char('.'))) texto = texto.chopped(1).trimmed();
    return texto;
}

}  // namespace

bool exitosa(int estado) {
    return estado >= IPP_STATUS_OK && estado < kPrimeraNoExitosa;
}

bool errorDelServidor(int estado) {
    return estado >= kPrimerErrorDelServidor && estado < kTrasErroresDelServidor;
}

QString motivo(int estado, const QString &textoServidor) {
    for (const Conocido &c : kConocidos) {
        if (c.estado != estado) continue;
        const QString espanol = QString::fromUtf8(c.espanol);
        return c.conRazon ? conPalabrasDelServidor(espanol, textoServidor) : espanol;
    }
    // A failure of no known kind: the server's words are all the reason there is.
    return conPalabrasDelServidor(QStringLiteral("el servidor de impresión no tomó el pedido"),
                                  textoServidor);
}

QString noAceptaTrabajos(const QString &mensaje) {
    return conPalabrasDelServidor(QStringLiteral("no acepta trabajos"), mensaje, kPropiosRechazo);
}

QString detenida(const QString &mensaje) {
    return conPalabrasDelServidor(QStringLiteral("está detenida en el servidor de impresión"), mensaje,
                                  kPropiosDetenida);
}

QString conPalabrasDelServidor(const QString &espanol, const QString &servidor, const QStringList &propios) {
    const QString palabras = sinPuntoFinal(servidor);
    if (palabras.isEmpty() || propios.contains(palabras, Qt::CaseInsensitive)) return espanol;
    return espanol + QStringLiteral(" (") + palabras + QLatin1Char(')');
}

}  // namespace platform::printer::RespuestaIpp
