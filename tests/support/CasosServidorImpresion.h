#pragma once

#include "platform/db/BoundedWait.h"
#include "platform/printer/ConexionCups.h"
#include "support/AvisoRegistrado.h"
#include "support/RegistroDeEsperas.h"
#include "support/ServidorCupsPrueba.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

namespace testsupport {

// The states of a print server queue a print run meets, as one table for every way of printing:
// what the server must hold afterwards (jobs and their copies), whether the vouchers are marked
// printed, and the reason the clerk is told.
struct CasoServidor {
    enum class Estado { Acepta, DosCopias, Rechaza, Detenida, ServidorDetenido, ColaBorrada, ServidorMudo };
    const char *nombre;
    Estado estado;
    int copias;          // of every job the server took; 0: the server took none
    const char *motivo;  // the start of the reason told; empty when nothing is told
};

inline const CasoServidor kCasosServidor[] = {
    {"accepting", CasoServidor::Estado::Acepta, 1, ""},
    {"copies 2", CasoServidor::Estado::DosCopias, 2, ""},
    {"rejecting", CasoServidor::Estado::Rechaza, 0, "no acepta trabajos (sin papel)"},
    {"disabled", CasoServidor::Estado::Detenida, 0, "está detenida en el servidor de impresión (atasco)"},
    {"server stopped", CasoServidor::Estado::ServidorDetenido, 0,
     "no se pudo conectar con el servidor de impresión ("},
    {"queue deleted", CasoServidor::Estado::ColaBorrada, 0, "no está en el servidor de impresión"},
    // Said as the call that waited out the bound says it ("no respondió en 3 segundos"), or as a
    // later one whose short question went unanswered says it ("no responde").
    {"server silent", CasoServidor::Estado::ServidorMudo, 0, "el servidor de impresión no respond"},
};

// The bound of every wait for the print server in these tests.
constexpr int kEsperaServidorMs = 3000;

// Puts the queue (made afresh) in the case's state; for a server that is down or silent, points
// the library at one for as long as the result lives. Records the notice of a long wait.
class EscenarioServidor {
    using BoundedWait = platform::db::BoundedWait;
    using Kind = BoundedWait::Kind;

public:
    EscenarioServidor(ServidorCupsPrueba &servidor, const QString &cola, const CasoServidor &caso) {
        BoundedWait::setLimitMs(Kind::PrintServer, kEsperaServidorMs);
        listo = servidor.crearCola(cola);
        using E = CasoServidor::Estado;
        switch (caso.estado) {
            case E::Acepta:
            case E::DosCopias:
                break;
            case E::Rechaza:
                listo = listo && servidor.rechazar(cola, QStringLiteral("sin papel"));
                break;
            case E::Detenida:
                listo = listo && servidor.detener(cola, QStringLiteral("atasco"));
                break;
            case E::ColaBorrada:
                listo = listo && servidor.borrar(cola);
                break;
            case E::ServidorDetenido:
                m_caido = std::make_unique<ServidorCaido>(ServidorCaido::Modo::Detenido);
                break;
            case E::ServidorMudo:
                m_caido = std::make_unique<ServidorCaido>(ServidorCaido::Modo::Mudo);
                break;
        }
    }
    ~EscenarioServidor() { BoundedWait::setLimitMs(Kind::PrintServer, 0); }
    // The server is back for reading what it holds.
    void restablecer() { m_caido.reset(); }

private:
    AvisoRegistrado m_aviso{Kind::PrintServer};
    std::unique_ptr<ServidorCaido> m_caido;

public:
    bool listo = false;
    // What the long waits for the server showed.
    const QStringList &avisos = m_aviso.eventos;
    // What every wait for the server kept of itself.
    RegistroDeEsperas esperas;
};

// Every wait kept to its bound, and only a silent server's ran it out: once (one notice), the
// calls after it told at once. A server that answers shows no notice unless one of its answers
// took longer than the notice waits for (as a server busy with other tests' work may).
inline void comprobarEsperas(const CasoServidor &caso, const EscenarioServidor &escenario) {
    const bool mudo = caso.estado == CasoServidor::Estado::ServidorMudo;
    escenario.esperas.comprobar(platform::printer::ConexionCups::Espera::kLimitesPorDocumento);
    if (mudo) {
        EXPECT_GE(escenario.esperas.vencidas(), 1);
    }
    const bool entero = escenario.avisos == QStringList({"mostrar", "ocultar"});
    const bool larga = escenario.esperas.algunaDuro(platform::db::BoundedWait::kNoticeAfterMs);
    EXPECT_TRUE(mudo ? entero : escenario.avisos.isEmpty() || (entero && larga))
        << escenario.avisos.join(',').toStdString();
}

// Whether the server's listing names the case's queue: it answers, and the queue is there.
inline bool colaListada(const CasoServidor &caso) {
    using E = CasoServidor::Estado;
    return caso.estado != E::ServidorDetenido && caso.estado != E::ServidorMudo &&
           caso.estado != E::ColaBorrada;
}

// The message of a run that a queue refused, as the clerk reads it, up to the reason's start.
inline QString comienzoDelRechazo(const QString &cola) {
    return QStringLiteral("No se pudo imprimir en la impresora '") + cola + QStringLiteral("': ");
}

}  // namespace testsupport
