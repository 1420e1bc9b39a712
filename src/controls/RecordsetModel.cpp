#include "controls/RecordsetModel.h"

#include "controls/CoincidenciaSql.h"

#include "platform/db/PagedQuery.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"

#include <algorithm>
#include <limits>

void RecordsetModel::Reiniciar() {
    m_recordset = nullptr;
    m_paginas = nullptr;
    m_cantidadFilas = 0;
    m_ultimaBusqueda = {};
}

void RecordsetModel::Cargar(platform::db::Recordset &recordset) {
    beginResetModel();
    m_columnas.clear();
    Reiniciar();
    const int columnas = recordset.fieldCount();
    for (int i = 0; i < columnas; ++i) {
        const auto &campo = recordset.field(i);
        m_columnas.push_back({campo.name(), campo.type()});
    }
    if (!(recordset.BOF() && recordset.EOF_())) {
        m_recordset = &recordset;
        long filas = recordset.recordCount();
        if (filas < 0) {
            // A forward-only cursor does not tell its count: counted once by walking it.
            filas = 0;
            for (recordset.moveFirst(); !recordset.EOF_(); recordset.moveNext()) ++filas;
        }
        m_cantidadFilas = static_cast<int>(filas);
        recordset.moveFirst();
    }
    endResetModel();
}

void RecordsetModel::Cargar(const platform::db::PagedQuery &filas) {
    beginResetModel();
    m_columnas.clear();
    Reiniciar();
    for (const auto &columna : filas.columns()) m_columnas.push_back({columna.name, columna.adoType});
    if (filas.size() > 0) {
        m_paginas = &filas;
        m_cantidadFilas = static_cast<int>(std::min<long>(filas.size(), std::numeric_limits<int>::max()));
    }
    endResetModel();
}

void RecordsetModel::VaciarFilas() {
    beginResetModel();
    Reiniciar();
    endResetModel();
}

int RecordsetModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_cantidadFilas;
}

int RecordsetModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columnas.size());
}

QVariant RecordsetModel::data(const QModelIndex &index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return Texto(Valor(index.row(), index.column()));
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= columnCount()) return {};
    return m_columnas[section].nombre;
}

bool RecordsetModel::canFetchMore(const QModelIndex &parent) const {
    return !parent.isValid() && m_paginas && !m_paginas->counted();
}

void RecordsetModel::fetchMore(const QModelIndex &parent) {
    if (canFetchMore(parent)) ContarTodas();
}

void RecordsetModel::ContarTodas() {
    if (!m_paginas || m_paginas->counted()) return;
    long total = m_cantidadFilas;
    try {
        total = m_paginas->count();
    } catch (const platform::VbError &error) {
        // The grid keeps the rows it shows; the failure stays readable in the error record.
        platform::ErrorState::set(error);
        return;
    }
    const int filas = static_cast<int>(std::min<long>(total, std::numeric_limits<int>::max()));
    if (filas <= m_cantidadFilas) return;
    beginInsertRows({}, m_cantidadFilas, filas - 1);
    m_cantidadFilas = filas;
    endInsertRows();
}

int RecordsetModel::IndiceColumna(const QString &nombre) const {
    for (size_t i = 0; i < m_columnas.size(); ++i)
        if (m_columnas[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

QVariant RecordsetModel::Valor(int fila, int columna) const {
    if (fila < 0 || fila >= rowCount() || columna < 0 || columna >= columnCount()) return {};
    if (m_recordset) return m_recordset->valueAt(fila, columna);
    try {
        return m_paginas->value(fila, columna);
    } catch (const platform::VbError &error) {
        // Read while painting: the cell stays empty and the failure readable in the error record.
        platform::ErrorState::set(error);
        return {};
    }
}

int RecordsetModel::PrimeraCoincidencia(const QString &texto) const {
    if (texto.trimmed().isEmpty()) return -1;
    const QString numero = BusquedaSql::NumeroSql(texto);
    // A text holding the last one searched matches a text column only where that one did: none
    // before the column it was found in, no earlier row of that column. Numbers match by value, so
    // a numeric column is always read whole.
    const bool angosta =
        m_ultimaBusqueda.valida && texto.contains(m_ultimaBusqueda.texto, Qt::CaseInsensitive);
    m_ultimaBusqueda.valida = false;
    // Only the columns that can match are read, each from the first row where it can.
    std::vector<int> columnas, inicio;
    for (size_t c = 0; c < m_columnas.size(); ++c) {
        const auto clase = BusquedaSql::Clase(m_columnas[c].tipo);
        const bool numerica = clase == BusquedaSql::ClaseCampo::Numerico && !numero.isEmpty();
        if (!numerica && clase != BusquedaSql::ClaseCampo::Texto) continue;
        int desde = 0;
        if (angosta && !numerica) {
            const int encontrada = m_ultimaBusqueda.columna;
            if (encontrada < 0 || static_cast<int>(c) < encontrada) continue;
            if (static_cast<int>(c) == encontrada) desde = m_ultimaBusqueda.fila;
        }
        columnas.push_back(static_cast<int>(c));
        inicio.push_back(desde);
    }
    const auto recordar = [&](int columna, int fila) {
        m_ultimaBusqueda = {texto, columna, fila, true};
        return fila;
    };
    if (m_paginas && !columnas.empty())
        if (const auto hallada = BuscarEnBase(texto, numero, columnas, inicio))
            return hallada->leida ? recordar(hallada->columna, hallada->fila) : -1;
    std::vector<int> primera(columnas.size(), -1);
    const int comienzo = inicio.empty() ? m_cantidadFilas : *std::min_element(inicio.begin(), inicio.end());
    for (int desde = comienzo; desde < m_cantidadFilas; desde += m_filasPorTramo) {
        const int hasta = std::min(m_cantidadFilas, desde + m_filasPorTramo);
        if (m_paginas) try {
                m_paginas->readAhead(desde, hasta - desde);
            } catch (const platform::VbError &error) {
                // Rows that cannot be read match nothing; the failure stays readable.
                platform::ErrorState::set(error);
                return -1;
            }
        for (size_t i = 0; i < columnas.size(); ++i)
            for (int f = std::max(desde, inicio[i]); f < hasta && primera[i] < 0; ++f)
                if (Coincide(Valor(f, columnas[i]), columnas[i], texto, numero)) primera[i] = f;
        // An earlier column wins wherever its match is: only the first can end the scan early.
        if (primera.front() >= 0) return recordar(columnas.front(), primera.front());
    }
    for (size_t i = 0; i < primera.size(); ++i)
        if (primera[i] >= 0) return recordar(columnas[i], primera[i]);
    return recordar(-1, -1);
}

bool RecordsetModel::Coincide(const QVariant &valor, int columna, const QString &texto,
                              const QString &numero) const {
    if (valor.isNull()) return false;
    return BusquedaSql::Clase(m_columnas[columna].tipo) == BusquedaSql::ClaseCampo::Numerico
               ? valor.toDouble() == numero.toDouble()
               : valor.toString().contains(texto, Qt::CaseInsensitive);
}

std::optional<RecordsetModel::Hallada> RecordsetModel::BuscarEnBase(const QString &texto,
                                                                    const QString &numero,
                                                                    const std::vector<int> &columnas,
                                                                    const std::vector<int> &inicio) const {
    // The quick filter lets through every row the grid's rule takes: alone it is the cheaper look
    // where the row it finds is checked below.
    std::vector<QString> condiciones, previas;
    for (const int columna : columnas) {
        const QString nombre = m_paginas->conditionName(columna);
        if (nombre.isEmpty() || !CoincidenciaSql::Comparable(m_columnas[columna].tipo)) return std::nullopt;
        const bool numerica =
            BusquedaSql::Clase(m_columnas[columna].tipo) == BusquedaSql::ClaseCampo::Numerico;
        const QString rapida = numerica ? QString() : m_paginas->quickFilter(columna, texto);
        condiciones.push_back(numerica
                                  ? CoincidenciaSql::Igual(nombre, numero.toDouble())
                                  : CoincidenciaSql::Contiene(m_paginas->dialect(), nombre, texto, rapida));
        previas.push_back(rapida.isEmpty() ? condiciones.back() : rapida);
    }
    // The Jet file compares as the grid does; MySQL may take for a match a row the grid's rule
    // refuses, so the row found there is read and checked, and the search goes on after it.
    const bool comprobar = m_paginas->dialect() != platform::db::Dialect::Jet;
    // A row read to be checked that cannot be read matches nothing; the failure stays readable.
    const auto leer = [&](long fila, int columna) -> std::optional<QVariant> {
        try {
            return m_paginas->value(fila, columna);
        } catch (const platform::VbError &error) {
            platform::ErrorState::set(error);
            return std::nullopt;
        }
    };
    try {
        // From the first row of every column, on MySQL the column and its row come from one pass
        // under the quick filters: a column none lets through holds nothing the grid takes, and a
        // row found that the grid takes is the first it takes.
        if (std::all_of(inicio.begin(), inicio.end(), [](int fila) { return fila == 0; }))
            if (const auto hallada = m_paginas->firstOfAny(comprobar ? previas : condiciones)) {
                const auto [i, fila] = *hallada;
                if (i < 0) return Hallada{};
                if (!comprobar) return Hallada{columnas[size_t(i)], static_cast<int>(fila)};
                const auto valor = leer(fila, columnas[size_t(i)]);
                if (!valor) return Hallada{-1, -1, false};
                if (Coincide(*valor, columnas[size_t(i)], texto, numero))
                    return Hallada{columnas[size_t(i)], static_cast<int>(fila)};
                // A row the grid's rule refuses: the looks below go on, a column at a time.
            }
        // First the column, looked for without numbering a row; then its first row in the grid.
        for (size_t desde = 0; desde < condiciones.size();) {
            const int k = m_paginas->firstHolding({condiciones.begin() + long(desde), condiciones.end()});
            if (k < 0) break;
            const size_t i = desde + size_t(k);
            for (long fila = m_paginas->firstRow(condiciones[i], inicio[i]);
                 fila >= 0 && fila < m_cantidadFilas; fila = m_paginas->firstRow(condiciones[i], fila + 1)) {
                if (!comprobar) return Hallada{columnas[i], static_cast<int>(fila)};
                const auto valor = leer(fila, columnas[i]);
                if (!valor) return Hallada{-1, -1, false};
                if (Coincide(*valor, columnas[i], texto, numero))
                    return Hallada{columnas[i], static_cast<int>(fila)};
            }
            desde = i + 1;
        }
    } catch (const platform::VbError &) {
        // A statement the database cannot number as the windows read (an order by names the
        // derived table does not carry) or cannot run: the rows are read here instead, which tells
        // a failure of the rows themselves.
        return std::nullopt;
    }
    return Hallada{};
}

QString RecordsetModel::Texto(const QVariant &valor) {
    if (valor.isNull()) return {};
    try {
        return platform::CStr(valor);
    } catch (const platform::VbError &) {
        // A type CStr does not convert (a binary column): shown as Qt writes it.
        return valor.toString();
    }
}
