#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class LecturasCorrida;
namespace platform::db {
class Connection;
}

// Between loading the work table and writing the first voucher: the check that every row's code
// names a product of the origin company, and the division of the rows into groups.
namespace GruposTramelo {

// The first CodProdPrincipal of Tramelo, in Id order, without a product of that code in the
// company; empty when every row has one.
QString ProductoGenericoFaltante(LecturasCorrida &lecturas, platform::db::Connection &trabajo,
                                 platform::db::Connection &principal, std::int32_t empresa);
// The same over the codes the loading wrote, each once in the order first loaded, while nothing
// else wrote Tramelo: the run knows them without reading the table again.
QString ProductoGenericoFaltante(LecturasCorrida &lecturas, const std::vector<QString> &codigos,
                                 platform::db::Connection &principal, std::int32_t empresa);
QString MensajeProductoGenerico(const QString &codigo);

// The codes "SELECT DISTINCT CodProdPrincipal FROM Tramelo" gives, from the codes the loading
// wrote (each once, in the order first loaded): the column compares texts without their case
// (accented capitals too), and the first spelling loaded stands. Nothing when the loading's list cannot
// tell them: a Null code, or a code that may have been written with a character the list shows
// as "_".
std::optional<std::vector<QString>> CodigosDistintos(const std::vector<QString> &cargados);

// Unless one destination voucher per origin is asked, every row's Numero becomes 1: one group.
void Agrupar(platform::db::Connection &trabajo, bool unoDeCada);

// The distinct Numero of Tramelo: one group each.
std::vector<std::int32_t> Grupos(platform::db::Connection &trabajo);

// The group's rows, in the order loaded.
QString ConsultaGrupo(std::int32_t numero);

}  // namespace GruposTramelo
