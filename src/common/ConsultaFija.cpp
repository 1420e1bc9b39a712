#include "common/ConsultaFija.h"

#include "data/ConexionPrincipal.h"

namespace consultas {

ConsultaFija::ConsultaFija(const QString &sql)
    : m_filas(data::LecturasFijas::leer(data::ConexionPrincipalAbierta(), sql)) {}

std::optional<QVariant> primerValorFijo(const QString &sql) {
    const ConsultaFija consulta(sql);
    if (consulta.vacia()) return std::nullopt;
    return consulta.valor(0);
}

}  // namespace consultas
