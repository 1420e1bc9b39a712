// The keyed ranges a batch's origin lines are read in.
#include "generation/TramosOrigen.h"

#include <gtest/gtest.h>

namespace {

TEST(TramosOrigen, TheRangesCoverEveryKeyOnceInOrderWithTheirShareOfOrigins) {
    struct Caso {
        std::vector<std::int32_t> origenes;
        std::size_t porTramo;
        QStringList condiciones;
    };
    const QString c = QStringLiteral("pa.NroInterno");
    const std::vector<Caso> casos = {
        {{}, 2, {""}},
        {{7, 3}, 2, {""}},
        // Out of order and named twice: three distinct keys, two ranges.
        {{9, 3, 7, 3}, 2, {" AND pa.NroInterno < 9", " AND pa.NroInterno >= 9"}},
        {{50, 10, 40, 20, 30},
         2,
         {" AND pa.NroInterno < 30", " AND pa.NroInterno >= 30 AND pa.NroInterno < 50",
          " AND pa.NroInterno >= 50"}},
        {{-5, 4, 100000000},
         1,
         {" AND pa.NroInterno < 4", " AND pa.NroInterno >= 4 AND pa.NroInterno < 100000000",
          " AND pa.NroInterno >= 100000000"}},
    };
    for (const Caso &caso : casos)
        EXPECT_EQ(TramosOrigen::Condiciones(caso.origenes, c, caso.porTramo), caso.condiciones)
            << caso.origenes.size() << " / " << caso.porTramo;

    // 1,001 keys at the run's size: 500, 500 and 1.
    std::vector<std::int32_t> muchos;
    for (int i = 1001; i >= 1; --i) muchos.push_back(i * 2);
    EXPECT_EQ(TramosOrigen::Condiciones(muchos, c),
              QStringList({" AND pa.NroInterno < 1002", " AND pa.NroInterno >= 1002 AND pa.NroInterno < 2002",
                           " AND pa.NroInterno >= 2002"}));
}

}  // namespace
