/*
 * Reads two flags from the server's ini file at construction; only the exact text "S" turns one
 * on, so any other text, a lowercase "s" included, leaves it off.
 */
#include "session/clsOpciones.h"

#include "session/mMainTramvaleIni.h"

clsOpciones::clsOpciones()
    : m_imprimeSoloDescripcion(mMainTramvale::LeerIniServidor(QStringLiteral("FactImprimirSoloDescripcion"),
                                                              QStringLiteral("N")) == QLatin1String("S")),
      m_guardarEnOtraBoca(mMainTramvale::LeerIniServidor(
                              QStringLiteral("GuardarCobrosPagosAutomaticosEnOtraBoca"), QString()) ==
                          QLatin1String("S")) {}
