/*
 * Starts a new journal line on today's date, without a time of day.
 */
#include "accounts/clsAsientosItems.h"

#include "platform/runtime/Clock.h"

clsAsientosItems::clsAsientosItems() : Fecha(platform::Clock::today()) {}
