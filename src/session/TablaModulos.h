#pragma once

#include <array>

namespace mMainTramvale {

// The module-flag table: one on/off flag per numbered module, indices 0 to 100. An index outside
// the table raises error 9, as an array access out of its bounds did.
class TablaModulos {
public:
    static constexpr int Minimo = 0;
    static constexpr int Maximo = 100;

    bool operator[](int indice) const;
    void set(int indice, bool activo);

private:
    static void verificarIndice(int indice);
    std::array<bool, Maximo + 1> m_flags{};
};

}  // namespace mMainTramvale
