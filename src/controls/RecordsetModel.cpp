#include "controls/RecordsetModel.h"

#include "platform/db/Recordset.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"

void RecordsetModel::Cargar(platform::db::Recordset &recordset) {
    beginResetModel();
    m_columnas.clear();
    m_filas.clear();
    for (int i = 0; i < recordset.fieldCount(); ++i) {
        const auto &campo = recordset.field(i);
        m_columnas.push_back({campo.name(), campo.type()});
    }
    if (!(recordset.BOF() && recordset.EOF_())) {
        for (recordset.moveFirst(); !recordset.EOF_(); recordset.moveNext()) {
            std::vector<QVariant> fila;
            for (int i = 0; i < recordset.fieldCount(); ++i) fila.push_back(recordset.field(i).value());
            m_filas.push_back(std::move(fila));
        }
        recordset.moveFirst();
    }
    endResetModel();
}

void RecordsetModel::VaciarFilas() {
    beginResetModel();
    m_filas.clear();
    endResetModel();
}

int RecordsetModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_filas.size());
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

int RecordsetModel::IndiceColumna(const QString &nombre) const {
    for (size_t i = 0; i < m_columnas.size(); ++i)
        if (m_columnas[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

QVariant RecordsetModel::Valor(int fila, int columna) const {
    if (fila < 0 || fila >= rowCount() || columna < 0 || columna >= columnCount()) return {};
    return m_filas[fila][columna];
}

int RecordsetModel::PrimeraCoincidencia(const QString &texto) const {
    if (texto.trimmed().isEmpty()) return -1;
    const QString numero = BusquedaSql::NumeroSql(texto);
    for (size_t c = 0; c < m_columnas.size(); ++c) {
        const auto clase = BusquedaSql::Clase(m_columnas[c].tipo);
        for (size_t f = 0; f < m_filas.size(); ++f) {
            const QVariant &valor = m_filas[f][c];
            if (valor.isNull()) continue;
            const bool coincide = (clase == BusquedaSql::ClaseCampo::Numerico && !numero.isEmpty() &&
                                   valor.toDouble() == numero.toDouble()) ||
                                  (clase == BusquedaSql::ClaseCampo::Texto &&
                                   valor.toString().contains(texto, Qt::CaseInsensitive));
            if (coincide) return static_cast<int>(f);
        }
    }
    return -1;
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
