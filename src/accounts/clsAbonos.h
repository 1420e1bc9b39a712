#pragma once

#include <cstdint>

// The removal of a customer's subscription plans, which this system does not offer yet: the user
// is told so and nothing is read or changed.
class clsAbonos {
public:
    // Always false, after the notice.
    bool EliminarAbonos(std::int32_t IdPlan, std::int32_t IdCliente);
};
