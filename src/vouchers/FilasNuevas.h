#pragma once

#include "platform/runtime/Currency.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform::db {
class Connection;
}

// New rows of one table that all set the same columns, kept until enviar() sends them together,
// as a recordset opened on the table with no row and a batch lock would send them: the table and
// the columns as the engine spells them, in the table's order, in as few statements as the engine
// takes. Each value is first made what a fresh read of its column gives back. A voucher's lines
// go this way without an edit buffer per line. While a generation run keeps its reads
// (data::LecturasFijas::vigencia) the table's columns are read once: the run changes no table's
// columns.
namespace grabacion {

class FilasNuevas {
public:
    // Reads the table's columns (no row), or takes them as the run read them; VbError 3265 when it
    // has no column of one of the names.
    FilasNuevas(platform::db::Connection &db, const QString &tabla, std::span<const QString> columnas);

    // Room for rows about to be started.
    void reservar(size_t filas) { m_filas.reserve(m_filas.size() + filas); }
    // Starts a row, which waits for enviar(); its columns are set by their place in `columnas`.
    void nueva();
    // A value of the row, left as a fresh read of its column gives it back.
    void poner(size_t columna, QVariant valor);
    // The same for the kinds a voucher's lines hold; one the column reads back as it is goes
    // straight in. An amount goes as its number.
    void poner(size_t columna, std::int32_t valor);
    void poner(size_t columna, double valor);
    void poner(size_t columna, const QString &valor);
    void poner(size_t columna, platform::Currency importe);
    // Any other kind would be taken silently for one of those.
    template <typename Otro>
    void poner(size_t columna, Otro valor) = delete;
    // A value of the row started last, as it stays.
    const QVariant &valor(size_t columna) const { return m_filas.back()[m_columnas->lugares[columna]]; }
    // The rows started, in order; the rows wait no more.
    void enviar();

    // Where the rows go: the table and the columns set.
    struct Columnas {
        QString tabla;
        QStringList nombres;          // the columns set, in the table's order
        std::vector<int> tipos;       // ADO type of each of `columnas`
        std::vector<size_t> lugares;  // place in the row of each of `columnas`
    };

private:
    QVariant &celda(size_t columna) { return m_filas.back()[m_columnas->lugares[columna]]; }
    int tipoDe(size_t columna) const { return m_columnas->tipos[columna]; }
    // The value as it is when the column reads it back so; made so otherwise.
    void ponerSiSeLeeIgual(size_t columna, QVariant valor, bool seLeeIgual);

    platform::db::Connection &m_db;
    std::shared_ptr<const Columnas> m_columnas;
    std::vector<std::vector<QVariant>> m_filas;
};

}  // namespace grabacion
