#include "platform/printer/VigiaConexiones.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::printer::VigiaConexiones;
using std::chrono::milliseconds;

long long enMs(Clock::duration d) {
    return std::chrono::duration_cast<milliseconds>(d).count();
}

// What the watchdog tells of its cut is what a wait's record counts against its deadline: woken for
// a deadline set while it slept toward a later one, it was not asked to wake past this one.
TEST(VigiaConexiones, TheCutTellsWhenTheWatchdogAskedToWakeNeverPastTheDeadline) {
    const Clock::time_point fin = Clock::now();
    const struct {
        const char *caso;
        milliseconds pedido;  // from the deadline
        milliseconds ahora;
        milliseconds pedidoDicho;
        milliseconds demora;
    } casos[] = {
        {"woken at the deadline it asked for", milliseconds(0), milliseconds(2), milliseconds(0),
         milliseconds(2)},
        {"let run late", milliseconds(-10), milliseconds(50), milliseconds(-10), milliseconds(50)},
        {"woken early for a deadline set while it slept", milliseconds(1000), milliseconds(5),
         milliseconds(0), milliseconds(0)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Plazo plazo;
        plazo.fijar(fin);
        EXPECT_EQ(plazo.cortarSiVencio(fin + c.ahora, fin + c.pedido), Clock::time_point::max());
        EXPECT_TRUE(plazo.cortado());
        EXPECT_EQ(enMs(plazo.pedido() - fin), c.pedidoDicho.count());
        EXPECT_EQ(enMs(plazo.demora()), c.demora.count());
    }
}

}  // namespace
