#pragma once

#include "common/mMainTramvaleComprobantes.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Currency.h"

#include <QStringList>
#include <map>
#include <ostream>
#include <vector>

namespace vouchertest {

// What a voucher operation must keep consistent, summed over the whole database: the stock of
// each product (entries minus exits of the vouchers that count), the current-account balance of
// the movements not annulled and the cash in the book.
struct Saldos {
    std::map<int, platform::Currency> stock;
    platform::Currency ctaCte;
    platform::Currency caja;
    bool operator==(const Saldos &) const = default;
};

inline void PrintTo(const Saldos &s, std::ostream *os) {
    for (const auto &[p, c] : s.stock) *os << "stock[" << p << "]=" << c.toString().toStdString() << " ";
    *os << "ctacte=" << s.ctaCte.toString().toStdString() << " caja=" << s.caja.toString().toStdString();
}

inline platform::Currency sumaDe(platform::db::Connection &c, const QString &sql) {
    platform::db::Recordset rs;
    rs.open(sql, c);
    return rs.EOF_() || rs.field(0).value().isNull() ? platform::Currency()
                                                     : platform::CCur(rs.field(0).value());
}

inline Saldos medirSaldos(platform::db::Connection &c, const std::vector<int> &productos) {
    Saldos s;
    for (int p : productos) {
        std::int32_t todas = -99;
        s.stock[p] = mMainTramvale::StockPorComprobantes(p, 0, todas, {}, {}, false);
    }
    s.ctaCte = sumaDe(c, QStringLiteral("SELECT SUM(Debe - Haber) FROM CtaCte WHERE Anulado IS NULL OR "
                                        "Anulado <> 'S'"));
    s.caja = sumaDe(c, QStringLiteral("SELECT SUM(Ingresos - Egresos) FROM Caja"));
    return s;
}

// Every row of the tables, as sorted text: two pictures are equal when nothing changed.
inline QString fotoDe(platform::db::Connection &c, const QStringList &tablas) {
    QStringList todo;
    for (const QString &t : tablas) {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM ") + t, c);
        QStringList filas;
        for (; !rs.EOF_(); rs.moveNext()) {
            QStringList valores;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant v = rs.field(i).value();
                valores << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            }
            filas << valores.join(QLatin1Char('|'));
        }
        filas.sort();
        todo << t + QStringLiteral(": ") + filas.join(QStringLiteral("; "));
    }
    return todo.join(QLatin1Char('\n'));
}

}  // namespace vouchertest
