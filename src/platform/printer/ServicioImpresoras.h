#pragma once

#include "platform/printer/Impresora.h"

#include <QStringList>
#include <memory>

namespace platform::printer {

// Where printers come from: the installed ones by device name, and the preview. Qt print support
// in the program; tests install a service of recording printers.
class ServicioImpresoras {
public:
    virtual ~ServicioImpresoras() = default;
    // Device names of the installed printers, in the system's order.
    virtual QStringList instaladas() = 0;
    // The system's default printer; empty when there is none.
    virtual QString predeterminada() = 0;
    // The installed printer of that device name, exactly; null when there is none.
    virtual std::unique_ptr<Impresora> abrir(const QString &dispositivo) = 0;
    virtual std::unique_ptr<Impresora> abrirVistaPrevia(const QString &titulo) = 0;
};

// The service in force: Qt print support unless another was installed.
ServicioImpresoras &Impresoras();
// Installs a service (not owned); nullptr goes back to Qt print support.
void setImpresoras(ServicioImpresoras *servicio);

}  // namespace platform::printer
