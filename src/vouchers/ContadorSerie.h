#pragma once

#include <QString>
#include <cstdint>

// Under multi-purpose numbering invoices and notes also keep the last number of their series in
// a shared counter of xNumeradores, by this key ("FAC-A-0001"); empty for a type without one.
QString ClaveContadorSerie(std::int32_t tipo, const QString &letra, std::int16_t boca);
