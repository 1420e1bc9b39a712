#pragma once

// Two options of Vorn.ini, read once when the object is created.
class clsOpciones {
public:
    clsOpciones();
    bool ImprimeSoloDescripcionSiPrecioEsCero() const { return m_imprimeSoloDescripcion; }
    bool GuardarCobrosPagosAutomaticosEnOtraBoca() const { return m_guardarEnOtraBoca; }

private:
    bool m_imprimeSoloDescripcion = false;
    bool m_guardarEnOtraBoca = false;
};
