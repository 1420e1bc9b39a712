#include "platform/printer/ServicioImpresoras.h"

#include "platform/files/Paths.h"
#include "platform/printer/ImpresoraQt.h"
#include "platform/printer/ServidorCups.h"

#include <QHash>

namespace platform::printer {

namespace {

QString g_carpetaPdf;

const QString kSufijoServidor = QStringLiteral(" (servidor)");

bool esPropio(const QString &nombre) {
    return nombre == kImpresoraPdf || nombre == kVistaPrevia;
}

class ServicioQt : public ServicioImpresoras {
public:
    QStringList instaladas() override { return listar().nombres; }
    // A server that does not answer keeps the queues it listed last: they are not gone for that.
    ListaImpresoras listar() override {
        const ServidorCups::Listado listado = ServidorCups::listar();
        QStringList &colas = m_conocidas[listado.servidor];
        if (listado.alcanzado) {
            colas.clear();
            for (const ServidorCups::Cola &cola : listado.colas) colas << nombreEnLista(cola.nombre);
        }
        ListaImpresoras lista{colas + QStringList{kImpresoraPdf},
                              listado.alcanzado ? QString() : listado.motivo};
        if (listado.alcanzado && !listado.predeterminada.isEmpty())
            lista.predeterminada = nombreEnLista(listado.predeterminada);
        lista.colasConocidas = int(colas.size());
        return lista;
    }
    QString predeterminada() override { return listar().predeterminada; }
    // Whether the queue is there and takes jobs is asked when a job is sent: the answer then is
    // the one that counts, and the clerk is told its reason.
    std::unique_ptr<Impresora> abrir(const QString &dispositivo) override {
        if (dispositivo == kImpresoraPdf) return ImpresoraQt::CarpetaPdf(carpetaPdf());
        if (dispositivo.trimmed().isEmpty() || esPropio(dispositivo)) return nullptr;
        return ImpresoraQt::Dispositivo(colaDeNombre(dispositivo));
    }
    std::unique_ptr<Impresora> abrirVistaPrevia(const QString &titulo) override {
        return ImpresoraQt::VistaPrevia(titulo);
    }

private:
    // The queues each server listed when it last answered.
    QHash<QString, QStringList> m_conocidas;
};

ServicioImpresoras *g_servicio = nullptr;

}  // namespace

QString AvisoSinRespuesta(const QString &motivo, bool hayConocidas) {
    return QStringLiteral("No se pudo leer la lista de impresoras: ") + motivo +
           (hayConocidas ? QStringLiteral(". Se muestran las impresoras que se conocían.")
                         : QStringLiteral(". Todavía no se conoce ninguna impresora del servidor."));
}

QString nombreEnLista(const QString &cola) {
    return esPropio(cola) ? cola + kSufijoServidor : cola;
}

QString colaDeNombre(const QString &nombre) {
    if (nombre.endsWith(kSufijoServidor)) {
        const QString cola = nombre.chopped(kSufijoServidor.size());
        if (esPropio(cola)) return cola;
    }
    return nombre;
}

QString carpetaPdf() {
    if (!g_carpetaPdf.isEmpty()) return g_carpetaPdf;
    return Paths::join(Paths::programFolder(), QStringLiteral("Comprobantes"));
}

void setCarpetaPdf(const QString &carpeta) {
    g_carpetaPdf = carpeta;
}

ServicioImpresoras &Impresoras() {
    static ServicioQt qt;
    return g_servicio ? *g_servicio : qt;
}

void setImpresoras(ServicioImpresoras *servicio) {
    g_servicio = servicio;
}

}  // namespace platform::printer
