#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::db {
class Connection;
}

// The statement that lists the vouchers of the search window: one per search kind or, without a
// kind, per voucher type, narrowed by the window's filters. Written in the Jet dialect; with MySQL
// only the voucher number and the exclusion of delivery notes in process differ.
namespace ConsultaBusqueda {

// The hidden approval options of the window.
enum class Aprobacion { Todos, Aprobados, Pendientes };

struct Filtros {
    QString modo;  // the search kind the window was loaded with
    std::int32_t tipo = 0;
    QString elemento2;                     // "S": the delivery-note kinds list AfectaStock 'N'
    bool presupuestoParaFacturar = false;  // element 3 "SeBuscaPresupuestoParaFacturar"
    bool filtroDeAprobados = false;        // element 4 "FiltroDeAprobados"
    Aprobacion aprobacion = Aprobacion::Todos;
    QString letra;
    std::int32_t idCategoria = -1;
    std::int32_t idSubCategoria = -1;
    std::int32_t idComodin = -1;
    QString valorCampo;
    // The date boxes hold texts the window checked as dates before a search.
    bool periodo = false;
    QString fechaDesde, fechaHasta;
    bool vencimiento = false;
    QString vencimientoDesde, vencimientoHasta;
    std::int32_t idEstado = 0;
    std::int32_t empresa = 0;
    std::int32_t sucursal = 0;
    bool mysql = false;
    QString rutaBaseTemporal;             // Jet: the file the excluded delivery notes are read from
    std::vector<std::int32_t> excluidos;  // MySQL: the delivery notes in process, read beforehand
};

struct Resultado {
    QString consulta;
    QString tabla;  // "Facturas", "Presupuestos", "ServicioTecnico" or "CobrosPagos"
};

// Composes the statement. `orden` blank: no ORDER BY. `condicion` "0" counts as none and is
// emptied; for repair orders its pr.Numero and pr.Obs become their columns, and for purchase
// orders pr.Orden_Compra in `orden` becomes the formatted number. Nothing for a type without a
// statement. A date of the filters that is not one reaches the caller as an error.
std::optional<Resultado> Armar(const Filtros &filtros, QString &orden, QString &condicion);

// The table of delivery notes in process of invoicing that the search kind excludes, or empty.
QString TablaExcluidos(const QString &modo);
// MySQL: the NroInterno of that table in the per-user temporary database; none when the table
// or its column is missing.
std::vector<std::int32_t> LeerExcluidos(platform::db::Connection *temporal, const QString &tabla);

// The title of the window for a voucher type; empty for a type without one.
QString Titulo(std::int32_t tipo);

// The text of a search box as a condition takes it: trimmed, without control characters (a NUL
// would end the statement where it stands) and with each of ' < > | as "_".
QString TextoBuscado(const QString &tecleado);
// The column behind a caption of the list, searched and sorted alike: a caption the statement
// gives by an alias stands for the column behind it.
QString ColumnaDeTitulo(const QString &titulo, std::int32_t tipo);
// The condition that finds a text in that column; a date is searched as the list shows it.
QString CondicionBuscada(const QString &columna, const QString &texto);

}  // namespace ConsultaBusqueda
