#include "platform/printer/ServicioImpresoras.h"

#include "platform/files/Paths.h"
#include "platform/printer/ImpresoraQt.h"

#include <QPrinterInfo>

namespace platform::printer {

namespace {

QString g_carpetaPdf;

class ServicioQt : public ServicioImpresoras {
public:
    QStringList instaladas() override {
        QStringList nombres = QPrinterInfo::availablePrinterNames();
        nombres.removeAll(kImpresoraPdf);
        nombres << kImpresoraPdf;
        return nombres;
    }
    QString predeterminada() override { return QPrinterInfo::defaultPrinterName(); }
    std::unique_ptr<Impresora> abrir(const QString &dispositivo) override {
        if (dispositivo == kImpresoraPdf) return ImpresoraQt::CarpetaPdf(carpetaPdf());
        if (!instaladas().contains(dispositivo)) return nullptr;
        return ImpresoraQt::Dispositivo(dispositivo);
    }
    std::unique_ptr<Impresora> abrirVistaPrevia(const QString &titulo) override {
        return ImpresoraQt::VistaPrevia(titulo);
    }
};

ServicioImpresoras *g_servicio = nullptr;

}  // namespace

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
