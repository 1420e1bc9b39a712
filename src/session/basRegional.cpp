/*
 * Switches the regional settings to the values in one table and reports whether that worked. The
 * current values are first saved to the local ini, then the new ones are set, and finally the
 * separators are read back, so success rests on what the system returns and not only on the set
 * calls.
 */
#include "session/basRegional.h"

#include "platform/regional/RegionalSettings.h"
#include "platform/runtime/ErrorState.h"
#include "session/mMainTramvaleIni.h"

namespace basRegional {

namespace {

namespace Item = platform::RegionalSettings::Item;

struct ValorRegional {
    std::uint32_t item;
    const char *clave;  // key of VornLocal.ini [Opciones] that keeps the value found before the set
    const char *valor;
    const char *error;
};

// In the date patterns the quoted parts are literal text: the long pattern gives dates such as
// "lunes, 5 de mayo de 2025".
const ValorRegional kValores[] = {
    {Item::SSHORTDATE, "LOCALE_SSHORTDATE", "dd/MM/yyyy", "Error al setear fecha corta."},
    {Item::SLONGDATE, "LOCALE_SLONGDATE", "dddd, d' de 'MMMM' de 'yyyy", "Error al setear fecha larga."},
    {Item::SDECIMAL, "LOCALE_SDECIMAL", ",", "Error al setear separador de decimales."},
    {Item::STHOUSAND, "LOCALE_STHOUSAND", ".", "Error al setear separador de miles."},
    {Item::STIMEFORMAT, "LOCALE_STIMEFORMAT", "HH:mm:ss", "Error al setear formato de hora."},
    {Item::SMONDECIMALSEP, "LOCALE_SMONDECIMALSEP", ",", "Error al setear separador de decimales de moneda."},
    {Item::SMONTHOUSANDSEP, "LOCALE_SMONTHOUSANDSEP", ".", "Error al setear separador de miles de moneda."},
    {Item::SCURRENCY, "LOCALE_SCURRENCY", "$", "Error al setear símbolo de moneda."},
};

struct Separador {
    std::uint32_t item;
    QChar esperado;
};

// Checked in this order; the first wrong one decides.
const Separador kSeparadores[] = {
    {Item::SDECIMAL, ','}, {Item::SMONDECIMALSEP, ','}, {Item::STHOUSAND, '.'}, {Item::SMONTHOUSANDSEP, '.'}};

// textoError must come in empty: it is written only when a set fails, and any text left in it
// makes the result false.
bool ConfigurarRegionalSinControl(QString &textoError) {
    {
        // All values are saved before the first one is set; otherwise the ini would record new
        // values as the old ones. The block ends grupo's life before the setting starts.
        const mMainTramvale::GrupoEscriturasIni grupo;
        for (const ValorRegional &v : kValores)
            mMainTramvale::EscribirIniLocal(QLatin1String(v.clave), LeerLocale(v.item));
    }
    // A failed set does not stop the loop, so with several failures the last message remains.
    for (const ValorRegional &v : kValores)
        if (!platform::RegionalSettings::setValue(v.item, QString::fromUtf8(v.valor)))
            textoError = QString::fromUtf8(v.error);
    for (const Separador &s : kSeparadores)
        if (!LeerLocale(s.item).startsWith(s.esperado)) return false;
    return textoError.isEmpty();
}

}  // namespace

bool ConfigurarRegional(QString &textoError) {
    try {
        return ConfigurarRegionalSinControl(textoError);
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
        return false;
    }
}

QString LeerLocale(std::uint32_t item) {
    return platform::RegionalSettings::value(item);
}

}  // namespace basRegional
