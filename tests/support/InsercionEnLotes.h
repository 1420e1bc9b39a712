#pragma once

#include "platform/db/Connection.h"

#include <QStringList>
#include <algorithm>
#include <functional>

namespace testsupport {

// `n` rows in batches of multi-row INSERTs, which both engines take: a fixture of tens of thousands
// of rows is made in moments, even under the sanitizers. `fila(i)` gives row i's "(...)".
inline void insertarEnLotes(platform::db::Connection &c, const QString &cabecera, int n,
                            const std::function<QString(int)> &fila) {
    constexpr int Lote = 500;
    for (int desde = 0; desde < n; desde += Lote) {
        QStringList filas;
        for (int i = desde; i < std::min(n, desde + Lote); ++i) filas << fila(i);
        c.execute(cabecera + filas.join(','));
    }
}

// `pedidos` pending orders of customer 1 (company 1, branch 2, "X 0001-", dated 20/11/2026) with
// `lineas` lines each, row ids from `primerNroInterno` and numbers from `primerNumero`: line l of
// product 1 + l % 6 by l + 1 units at 100, VAT 21, nothing delivered. One transaction.
inline void cargarPedidosEnLotes(platform::db::Connection &c, int pedidos, int lineas, int primerNroInterno,
                                 int primerNumero) {
    c.beginTrans();
    insertarEnLotes(
        c,
        QStringLiteral("INSERT INTO Presupuestos (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, "
                       "Numero, Fecha, IdCliente, IdVendedor, IdLista, IVA_Tipo, IdEstado, Anulada, "
                       "Siguiente) VALUES "),
        pedidos, [&](int p) {
            return QStringLiteral(
                       "(%1, 1, 2, 13, 'X', 1, %2, DATEVALUE('20/11/2026'), 1, 1, 1, 0, "
                       "1, 'N', '')")
                .arg(primerNroInterno + p)
                .arg(primerNumero + p);
        });
    insertarEnLotes(
        c,
        QStringLiteral("INSERT INTO Presupuestos_Articulos (NroInterno, IdProducto, IdCombinacion, "
                       "Cantidad, PRECIO, Alic_IVA, Entregado) VALUES "),
        pedidos * lineas, [&](int i) {
            const int l = i % lineas;
            return QStringLiteral("(%1, %2, 0, %3, 100, 21, 0)")
                .arg(primerNroInterno + i / lineas)
                .arg(1 + l % 6)
                .arg(1 + l);
        });
    c.commitTrans();
}

}  // namespace testsupport
