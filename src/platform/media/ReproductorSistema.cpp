/*
 * Gives the Qt player when TRAMVALE_MULTIMEDIA is defined, otherwise null, so callers must check
 * the result.
 */
#include "platform/media/ReproductorMedia.h"

#ifdef TRAMVALE_MULTIMEDIA
#include "platform/media/ReproductorQt.h"
#endif

namespace platform::media {

std::unique_ptr<ReproductorMedia> CrearReproductorDelSistema() {
#ifdef TRAMVALE_MULTIMEDIA
    return std::make_unique<ReproductorQt>();
#else
    return nullptr;
#endif
}

}  // namespace platform::media
