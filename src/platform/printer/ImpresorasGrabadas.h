#pragma once

#include "platform/printer/ImpresoraGrabadora.h"
#include "platform/printer/ServicioImpresoras.h"

#include <QMap>
#include <QStringList>
#include <memory>

namespace platform::printer {

// The test double of the printers: a made-up list of installed printers, each opened as a
// recording printer, and one log of every document any of them delivered, in order. Installs
// itself for its lifetime.
class ImpresorasGrabadas : public ServicioImpresoras {
public:
    explicit ImpresorasGrabadas(QStringList instaladas = {}, QString predeterminada = {});
    ~ImpresorasGrabadas() override;
    ImpresorasGrabadas(const ImpresorasGrabadas &) = delete;
    ImpresorasGrabadas &operator=(const ImpresorasGrabadas &) = delete;

    // How the printer of that device name (or the preview, by its title) behaves when opened.
    void configurar(const QString &dispositivo, ImpresoraGrabadora::Opciones opciones);
    // The preview's answer when finished: whether the user printed from it.
    void confirmarVistaPrevia(bool confirma) { m_confirmaVistaPrevia = confirma; }
    void setInstaladas(QStringList instaladas) { m_instaladas = std::move(instaladas); }

    // Every document delivered, each after a line naming its printer.
    const QStringList &registro() const { return *m_registro; }
    QStringList abiertas() const { return m_abiertas; }
    void limpiar();

    QStringList instaladas() override { return m_instaladas; }
    QString predeterminada() override { return m_predeterminada; }
    std::unique_ptr<Impresora> abrir(const QString &dispositivo) override;
    std::unique_ptr<Impresora> abrirVistaPrevia(const QString &titulo) override;

private:
    QStringList m_instaladas;
    QString m_predeterminada;
    QMap<QString, ImpresoraGrabadora::Opciones> m_opciones;
    bool m_confirmaVistaPrevia = false;
    std::shared_ptr<QStringList> m_registro = std::make_shared<QStringList>();
    QStringList m_abiertas;
};

}  // namespace platform::printer
