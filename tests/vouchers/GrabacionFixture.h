#pragma once

#include "common/ConsultasFixture.h"

#include "common/basVornCommonDecimales.h"
#include "platform/runtime/Conversions.h"
#include "vouchers/clsComprobantes.h"

#include <QStringList>
#include <vector>

namespace grabaciontest {

using consultastest::Base;
using platform::Currency;

// The family database of both bases in company 1, branch 1, a fixed day, two decimals, user 7,
// with customer 5 (LOPEZ HNOS, number 1042) and seller 3 (commission 4,5) of company 1.
class GrabacionTest : public consultastest::ConsultasAmbasBases {
protected:
    void SetUp() override {
        ConsultasAmbasBases::SetUp();
        if (IsSkipped()) return;
        basVornCommon::EstablecerDecimales(2, 2, 2, 2);
        sesion.ArmarFiltroEmpresaSucursal();
        sesion.IdUsuarioActual = 7;
        sesion.MonedaDefaultActual = 1;
        sesion.ModulosActivos.set(16, true);
        platform::Clock::setFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 30, 5)));
        ejecutar({
            "INSERT INTO Opciones (Empresa, Sucursal) VALUES (1, 1)",
            "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre) VALUES (5, 1, '1042', 'C', "
            "'LOPEZ HNOS')",
            "INSERT INTO Vendedores (IdVendedor, Empresa, Numero, Comision) VALUES (3, 1, '12', 4.5)",
        });
    }

    // A voucher of type 1, letter A, point of sale 3 for customer 5 and seller 3, with one line
    // per amount (quantity 1, 21 % VAT).
    std::unique_ptr<clsComprobantes> comprobante(std::initializer_list<int> importes, int condicion = 2) {
        auto c = std::make_unique<clsComprobantes>();
        c->Tipo = 1;
        c->setLetra(QStringLiteral("A"));
        c->Boca = 3;
        c->IdCliente = 5;
        c->IdVendedor = 3;
        c->CondicionVenta = condicion;
        for (int importe : importes) {
            const auto i = c->AddItem(1, 0);
            c->items(i)->PRECIO = Currency(importe);
            c->items(i)->IVAVentas = Currency(21);
        }
        return c;
    }

    std::int32_t grabar(clsComprobantes &c, ArgumentosGrabacion &a) {
        a.NroInternosGenerados = &generados;
        return c.SaveComprobante(*conexion, a);
    }

    long long contar(const QString &sql) { return consultar(sql).toLongLong(); }
    QStringList columna(const QString &sql) {
        QStringList valores;
        platform::db::Recordset rs;
        rs.open(sql, *conexion);
        for (; !rs.EOF_(); rs.moveNext()) valores << rs.field(0).value().toString();
        return valores;
    }
    Currency importe(const QString &sql) { return platform::CCur(consultar(sql)); }

    std::vector<std::int32_t> generados;
};

// Saves voucher `i` of a copy started by a concurrency test: false, with the failure reported,
// when it was not saved.
inline bool grabarEnCopia(clsComprobantes &c, platform::db::Connection &conexion, int i) {
    ArgumentosGrabacion a;
    try {
        if (c.SaveComprobante(conexion, a) > 0) return true;
        ADD_FAILURE() << i << ": not saved";
    } catch (const platform::VbError &e) {
        ADD_FAILURE() << i << ": " << e.description().toStdString();
    }
    return false;
}

inline const char *nombreBase(const ::testing::TestParamInfo<Base> &info) {
    return consultastest::nombreBase(info);
}

}  // namespace grabaciontest
