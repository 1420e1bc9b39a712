#pragma once

#include "platform/runtime/Currency.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// A stored voucher's header and lines as its amounts read them: the header once, the lines once
// on first use. Several amounts of one voucher worked out from one of these cost two reads. It
// lives as long as one computation (one save's totals, one amount): another copy may change the
// voucher afterwards.
namespace vouchers {

class LecturaComprobante {
public:
    // A line as its amounts read it, the values as stored.
    struct Linea {
        QVariant GNE;
        QVariant Importe;
        QVariant Alic_IVA;
    };

    // Reads the header of Facturas, or of Presupuestos. Failures reach the caller.
    LecturaComprobante(std::int32_t nroInterno, bool presupuesto);
    // A voucher this save has just written, from the values its header row and lines hold as a read
    // would give them: reads nothing.
    LecturaComprobante(std::int32_t nroInterno, bool presupuesto,
                       const std::function<QVariant(const QString &)> &columna, std::vector<Linea> lineas);
    // The same from the header's values already in the order of columnas().
    LecturaComprobante(std::int32_t nroInterno, bool presupuesto, std::vector<QVariant> cabecera,
                       std::vector<Linea> lineas);

    // The header columns the amounts read, in the order the constructor above takes their values.
    static std::span<const QString> columnas();

    std::int32_t nroInterno() const { return m_nroInterno; }
    bool presupuesto() const { return m_presupuesto; }
    const QString &tabla() const;
    // False when the header does not exist; its columns then read Null.
    bool encontrado() const { return m_encontrado; }
    QVariant valor(const QString &columna) const;
    // A column the caller has just written, so that what follows reads the value stored.
    void fijar(const QString &columna, const QVariant &valor);

    // The same values in the header columns the amounts read, and the same lines (lines not read
    // yet differ).
    bool mismosValores(const LecturaComprobante &otra) const;

    // Every line of the voucher, in the order the database gives them. Failures reach the caller
    // and the next call reads again.
    const std::vector<Linea> &lineas();

    // The lines of a statement that selects GNE, Importe and Alic_IVA, in that order.
    static std::vector<Linea> leerLineas(const QString &sql);

    // What the net of every line came to, with the header values it was worked out from: the
    // amounts of one save ask for it several times. Whoever reads it checks those values.
    struct NetoDeLineas {
        QVariant letra, descuentoPorc, recargoPorc;
        bool formatear = false;
        platform::Currency total, gravado, neto;
    };
    std::optional<NetoDeLineas> &netoDeLineas() const { return m_neto; }

private:
    std::int32_t m_nroInterno;
    bool m_presupuesto;
    bool m_encontrado = false;
    // The header's columns in a fixed order, and those written beside them by name: a column is
    // found without building its name in another case.
    std::vector<QVariant> m_cabecera;
    std::vector<std::pair<QString, QVariant>> m_otras;
    QVariant *buscar(QStringView columna);
    const QVariant *buscar(QStringView columna) const;
    std::optional<std::vector<Linea>> m_lineas;
    mutable std::optional<NetoDeLineas> m_neto;
};

}  // namespace vouchers
