/*
 * Passes text, style and title on unchanged and returns the call's result.
 */
#include "data/MensajeDatos.h"

#include "common/MsgBoxTraducido.h"

namespace data {

int MensajeDatos(const QString &texto, int estilo, const QString &titulo) {
    return mMainTramvale::MsgBoxTraducido(texto, estilo, titulo);
}

}  // namespace data
