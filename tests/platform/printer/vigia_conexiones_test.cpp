#include "platform/printer/VigiaConexiones.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::printer::VigiaConexiones;
using std::chrono::milliseconds;

long long enMs(Clock::duration d) {
    return std::chrono::duration_cast<milliseconds>(d).count();
}

// What the watchdog tells of its cut is what a wait's record counts against its deadline: woken for
// a deadline set while it slept toward a later one, it was not asked to wake past this one; and it
// was late only as far as the scheduler kept its thread from running, whatever the wall clock says.
TEST(VigiaConexiones, TheCutTellsWhenTheWatchdogAskedToWakeAndHowLongItWasHeldBack) {
    const Clock::time_point fin = Clock::now();
    const struct {
        const char *caso;
        milliseconds pedido;  // from the deadline
        milliseconds ahora;
        milliseconds retenido;  // what the scheduler held its thread back since it asked
        milliseconds pedidoDicho;
        milliseconds demora;
    } casos[] = {
        {"woken at the deadline it asked for", milliseconds(0), milliseconds(2), milliseconds(2),
         milliseconds(0), milliseconds(2)},
        {"let run late", milliseconds(-10), milliseconds(50), milliseconds(50), milliseconds(-10),
         milliseconds(50)},
        {"late, but not for being held back", milliseconds(0), milliseconds(50), milliseconds(0),
         milliseconds(0), milliseconds(0)},
        {"late, held back for part of it", milliseconds(0), milliseconds(50), milliseconds(20),
         milliseconds(0), milliseconds(20)},
        {"held back longer than it was late", milliseconds(-10), milliseconds(50), milliseconds(80),
         milliseconds(-10), milliseconds(50)},
        {"woken early for a deadline set while it slept", milliseconds(1000), milliseconds(5),
         milliseconds(5), milliseconds(0), milliseconds(0)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Plazo plazo;
        plazo.fijar(fin);
        EXPECT_EQ(plazo.cortarSiVencio(fin + c.ahora, fin + c.pedido, c.retenido), Clock::time_point::max());
        EXPECT_TRUE(plazo.cortado());
        EXPECT_EQ(enMs(plazo.pedido() - fin), c.pedidoDicho.count());
        EXPECT_EQ(enMs(plazo.demora()), c.demora.count());
    }
}

}  // namespace
