#include "controls/RecordsetModel.h"

#include "platform/db/Recordset.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"

void RecordsetModel::Cargar(platform::db::Recordset &recordset) {
    beginResetModel();
    m_columnas.clear();
    m_recordset = nullptr;
    m_cantidadFilas = 0;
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

void RecordsetModel::VaciarFilas() {
    beginResetModel();
    m_recordset = nullptr;
    m_cantidadFilas = 0;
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

int RecordsetModel::IndiceColumna(const QString &nombre) const {
    for (size_t i = 0; i < m_columnas.size(); ++i)
        if (m_columnas[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

QVariant RecordsetModel::Valor(int fila, int columna) const {
    if (fila < 0 || fila >= rowCount() || columna < 0 || columna >= columnCount()) return {};
    return m_recordset->valueAt(fila, columna);
}

int RecordsetModel::PrimeraCoincidencia(const QString &texto) const {
    if (texto.trimmed().isEmpty()) return -1;
    const QString numero = BusquedaSql::NumeroSql(texto);
    for (size_t c = 0; c < m_columnas.size(); ++c) {
        const auto clase = BusquedaSql::Clase(m_columnas[c].tipo);
        for (int f = 0; f < m_cantidadFilas; ++f) {
            const QVariant valor = Valor(f, static_cast<int>(c));
            if (valor.isNull()) continue;
            const bool coincide = (clase == BusquedaSql::ClaseCampo::Numerico && !numero.isEmpty() &&
                                   valor.toDouble() == numero.toDouble()) ||
                                  (clase == BusquedaSql::ClaseCampo::Texto &&
                                   valor.toString().contains(texto, Qt::CaseInsensitive));
            if (coincide) return f;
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
