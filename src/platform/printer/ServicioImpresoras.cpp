#include "platform/printer/ServicioImpresoras.h"

#include "platform/printer/ImpresoraQt.h"

#include <QPrinterInfo>

namespace platform::printer {

namespace {

class ServicioQt : public ServicioImpresoras {
public:
    QStringList instaladas() override { return QPrinterInfo::availablePrinterNames(); }
    QString predeterminada() override { return QPrinterInfo::defaultPrinterName(); }
    std::unique_ptr<Impresora> abrir(const QString &dispositivo) override {
        if (!instaladas().contains(dispositivo)) return nullptr;
        return ImpresoraQt::Dispositivo(dispositivo);
    }
    std::unique_ptr<Impresora> abrirVistaPrevia(const QString &titulo) override {
        return ImpresoraQt::VistaPrevia(titulo);
    }
};

ServicioImpresoras *g_servicio = nullptr;

}  // namespace

ServicioImpresoras &Impresoras() {
    static ServicioQt qt;
    return g_servicio ? *g_servicio : qt;
}

void setImpresoras(ServicioImpresoras *servicio) {
    g_servicio = servicio;
}

}  // namespace platform::printer
