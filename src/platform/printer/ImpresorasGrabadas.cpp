/*
 * Installs itself as the printer service for its lifetime and hands out recording printers that
 * are all given the same shared log. What configurar stores under a name is copied at opening
 * time, so it must be set before the printer or preview is opened.
 */
#include "platform/printer/ImpresorasGrabadas.h"

namespace platform::printer {

ImpresorasGrabadas::ImpresorasGrabadas(QStringList instaladas, QString predeterminada)
    : m_instaladas(std::move(instaladas)), m_predeterminada(std::move(predeterminada)) {
    setImpresoras(this);
}

ImpresorasGrabadas::~ImpresorasGrabadas() {
    setImpresoras(nullptr);
}

void ImpresorasGrabadas::configurar(const QString &dispositivo, ImpresoraGrabadora::Opciones opciones) {
    opciones.nombre = dispositivo;
    m_opciones.insert(dispositivo, std::move(opciones));
}

void ImpresorasGrabadas::limpiar() {
    // Emptied in place, not replaced: printers opened earlier hold this same list. The configured
    // options and the installed names stay.
    m_registro->clear();
    m_abiertas.clear();
}

std::unique_ptr<Impresora> ImpresorasGrabadas::abrir(const QString &dispositivo) {
    if (!m_instaladas.contains(dispositivo)) return nullptr;
    m_abiertas << dispositivo;
    ImpresoraGrabadora::Opciones opciones = m_opciones.value(dispositivo);
    opciones.nombre = dispositivo;
    return std::make_unique<ImpresoraGrabadora>(opciones, m_registro);
}

std::unique_ptr<Impresora> ImpresorasGrabadas::abrirVistaPrevia(const QString &titulo) {
    m_abiertas << titulo;
    ImpresoraGrabadora::Opciones opciones = m_opciones.value(titulo);
    opciones.nombre = titulo;
    // These three settings replace whatever configurar stored for the title.
    opciones.aceptaCopias = false;
    opciones.retieneHastaTerminar = true;
    opciones.confirmaAlTerminar = m_confirmaVistaPrevia;
    return std::make_unique<ImpresoraGrabadora>(opciones, m_registro);
}

}  // namespace platform::printer
