#include "platform/printer/ServicioImpresoras.h"

#include "platform/files/Paths.h"
#include "platform/printer/ImpresoraQt.h"
#include "platform/printer/ServidorCups.h"

namespace platform::printer {

namespace {

QString g_carpetaPdf;

const QString kSufijoServidor = QStringLiteral(" (servidor)");

bool esPropio(const QString &nombre) {
    return nombre == kImpresoraPdf || nombre == kVistaPrevia;
}

class ServicioQt : public ServicioImpresoras {
public:
    QStringList instaladas() override {
        QStringList nombres;
        for (const ServidorCups::Cola &cola : ServidorCups::listar().colas)
            nombres << nombreEnLista(cola.nombre);
        nombres << kImpresoraPdf;
        return nombres;
    }
    QString predeterminada() override {
        const QString cola = ServidorCups::listar().predeterminada;
        return cola.isEmpty() ? QString() : nombreEnLista(cola);
    }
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
};

ServicioImpresoras *g_servicio = nullptr;

}  // namespace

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
