/*
 * Offers the provinces of one country, read once at construction: a later change of the setting
 * does not reach a control already built.
 */
#include "selectors/Provincias.h"

#include "common/ConsultasComunes.h"
#include "platform/runtime/Conversions.h"
#include "session/mMainTramvaleIni.h"

#include <QComboBox>

Provincias::Provincias(QWidget *parent)
    : ComboMaestro(parent, QStringLiteral("Provincia:"), QStringLiteral("cboProvincias")) {
    cboProvincias = lista();
    // The setting is written into the statement as a number, whatever the file holds.
    const QString pais = mMainTramvale::LeerIniServidor(QStringLiteral("ididioma"), QStringLiteral("1"));
    // A setting of "54" makes the condition "idPais = 54"; Codigo is the number that IdProvincia
    // later gives back.
    Llenar({QStringLiteral("Provincias"), QStringLiteral("Nombre"), QStringLiteral("Codigo"),
            QStringLiteral("idPais = ") + consultas::numero(static_cast<long long>(platform::Val(pais))),
            QStringLiteral("(Todas las Provincias)"), QString(), QStringLiteral("Nombre")});
    ListasMaestras::EnterPasaAlSiguiente(cboProvincias);
}
