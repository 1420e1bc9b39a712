#pragma once

#include <QString>
#include <QVariant>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform::db {
class Connection;
class Recordset;
}  // namespace platform::db

// The rows of one group of the work table, in the order loaded, with a current row as a
// recordset's: the run's paths walk them and read the columns they need by a name fixed here, found
// once per read instead of at every value.
class FilasGrupo {
public:
    // The work table's columns the groups' paths read.
    enum Columna : int {
        Id,
        id2,
        Numero,
        Tipo,
        Boca,
        Letra,
        NroInterno,
        IdCliente,
        IVA_Tipo,
        IdVendedor,
        IdLista,
        IdProducto,
        CodProdPrincipal,
        Detalle,
        CantidadTotal,
        Precio,
        Alic_Iva,
        Descuento,
        DescuentoTexto,
        Comision,
        DescuentoPorc,
        PresupuestoConIva,
        Columnas
    };
    static const char *Nombre(Columna columna);

    // The rows of a read, shared by the groups it read, and where each column stands in them (-1
    // when the table lacks it). A value is built only when read.
    struct Celdas {
        std::array<int, Columnas> indices{};
        std::unique_ptr<platform::db::Recordset> propias;
        platform::db::Recordset *filas = nullptr;  // the read's own, or the caller's
        Celdas();
        ~Celdas();
    };

    FilasGrupo() = default;
    FilasGrupo(std::shared_ptr<const Celdas> celdas, std::size_t desde, std::size_t filas);
    // The recordset's current row alone, for callers that still read a recordset; the recordset
    // must outlive what it gives.
    static FilasGrupo FilaActual(platform::db::Recordset &rs);

    bool EOF_() const { return m_fila >= m_filas; }
    void moveFirst() { m_fila = 0; }
    void moveNext();
    std::size_t size() const { return m_filas; }

    bool hasField(Columna columna) const { return m_celdas && m_celdas->indices[columna] >= 0; }
    // As a recordset's field: error 3265 when the table has no such column, 3021 without a
    // current row.
    QVariant value(Columna columna) const;

private:
    std::shared_ptr<const Celdas> m_celdas;
    std::size_t m_desde = 0;
    std::size_t m_filas = 0;
    std::size_t m_fila = 0;
};

// The groups' rows of the work table, read in order for many groups at a time. Tramelo is this
// terminal's own table in its temporary database, and nothing writes it while the groups are
// written: the rows read once are those a read per group would find.
class FilasTramelo {
public:
    // One read serves as many groups as a batch of the file holds at most.
    static constexpr std::size_t GruposPorLectura = 50;

    // `grupos` in ascending order, as the run writes them. `columnas`: those the run's path reads,
    // each a value SQLite builds for every row (Numero is always read); one not asked for reads as a
    // column the table lacks. None: every column of the table.
    explicit FilasTramelo(std::vector<std::int32_t> grupos,
                          const std::vector<FilasGrupo::Columna> &columnas = {});

    // The group's rows, read with the groups that follow it when not at hand; none for a group
    // without rows. Failures reach the caller.
    FilasGrupo Grupo(platform::db::Connection &trabajo, std::int32_t numero);
    // Whether the group's rows are at hand, read with another group's.
    bool Leido(std::int32_t numero) const { return m_leidos.contains(numero); }

private:
    std::vector<std::int32_t> m_grupos;
    QString m_lista;  // what the read selects
    std::shared_ptr<const FilasGrupo::Celdas> m_celdas;
    // Each group of the latest read: its first row and how many.
    std::unordered_map<std::int32_t, std::pair<std::size_t, std::size_t>> m_leidos;
};
