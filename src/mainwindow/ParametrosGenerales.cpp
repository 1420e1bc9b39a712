/*
 * Reads four options from the local ini into a plain structure and writes them back.
 */
#include "mainwindow/ParametrosGenerales.h"

#include "session/mMainTramvaleIni.h"

namespace {

const QString Si = QStringLiteral("S");
const QString No = QStringLiteral("N");

QString bandera(bool valor) {
    return valor ? Si : No;
}

}  // namespace

ParametrosGenerales ParametrosGenerales::Leer() {
    using mMainTramvale::LeerIniLocal;
    ParametrosGenerales p;
    p.CodProdUnSoloItem = LeerIniLocal(ClaveCodProdUnSoloItem, QString());
    p.Comodin = LeerIniLocal(ClaveComodin, QString());
    // The two flags fail in opposite directions: "n" here is not "N" and reads as on, while "s"
    // below is not "S" and reads as off.
    p.AfectaGravamen = LeerIniLocal(ClaveAfectaGravamen, Si) != No;
    p.FactXIvaIncluido = LeerIniLocal(ClaveFactXIvaIncluido, No) == Si;
    return p;
}

void ParametrosGenerales::Guardar() const {
    using mMainTramvale::EscribirIniLocal;
    // Named so that it lives until the method ends, with the four writes inside its lifetime.
    const mMainTramvale::GrupoEscriturasIni grupo;
    EscribirIniLocal(ClaveCodProdUnSoloItem, CodProdUnSoloItem);
    EscribirIniLocal(ClaveAfectaGravamen, bandera(AfectaGravamen));
    EscribirIniLocal(ClaveComodin, Comodin);
    EscribirIniLocal(ClaveFactXIvaIncluido, bandera(FactXIvaIncluido));
}
