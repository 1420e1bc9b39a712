#include "common/ConsultaFija.h"

#include "data/ConexionPrincipal.h"

#include <map>
#include <tuple>

namespace consultas {

namespace {

using Clave = std::tuple<const platform::db::Connection *, const char *, std::int64_t, std::int64_t>;

// What this thread keeps by key: the rows data::LecturasFijas gave for the text, for as long as it
// keeps them (the same vigencia).
struct PorClave {
    std::uint64_t vigencia = 0;
    std::map<Clave, std::shared_ptr<const data::FilasLeidas>> filas;
};
thread_local PorClave t_porClave;

Clave claveDe(platform::db::Connection &conexion, const ClaveFija &clave) {
    return {&conexion, clave.consulta, clave.numeros[0], clave.numeros[1]};
}

}  // namespace

ConsultaFija::ConsultaFija(const QString &sql)
    : m_filas(data::LecturasFijas::leer(data::ConexionPrincipalAbierta(), sql)) {}

std::shared_ptr<const data::FilasLeidas> ConsultaFija::guardadas(const ClaveFija &clave) {
    const std::uint64_t vigencia = data::LecturasFijas::vigencia();
    if (vigencia != t_porClave.vigencia) {
        t_porClave = PorClave{};  // those of a run gone, or forgotten
        return nullptr;
    }
    if (vigencia == 0) return nullptr;
    const auto kept = t_porClave.filas.find(claveDe(data::ConexionPrincipalAbierta(), clave));
    return kept == t_porClave.filas.end() ? nullptr : kept->second;
}

std::shared_ptr<const data::FilasLeidas> ConsultaFija::leer(const ClaveFija &clave, const QString &sql) {
    platform::db::Connection &conexion = data::ConexionPrincipalAbierta();
    auto filas = data::LecturasFijas::leer(conexion, sql);
    // Read after the call: a read that failed is not kept, and the rows go with the reads they
    // came with.
    const std::uint64_t vigencia = data::LecturasFijas::vigencia();
    if (vigencia == 0) return filas;
    if (vigencia != t_porClave.vigencia) t_porClave = PorClave{vigencia, {}};
    t_porClave.filas[claveDe(conexion, clave)] = filas;
    return filas;
}

std::optional<QVariant> primerValorFijo(const QString &sql) {
    return primerValorFijo(ConsultaFija(sql));
}

std::optional<QVariant> primerValorFijo(const ConsultaFija &consulta) {
    if (consulta.vacia()) return std::nullopt;
    return consulta.valor(0);
}

}  // namespace consultas
