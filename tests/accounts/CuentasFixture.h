/*
 * Prepares the shared ground for the account tests: a session with a fixed user and clock, two
 * customers with a voucher each, and an activity log that writes into a list. Tests act on the
 * database through the code under test, then check it with the short query helpers and the caught
 * log lines. The log writer points into the fixture, so it is installed in SetUp and must be
 * removed in TearDown. A helper can also plant a trigger that makes updates of one column fail, in
 * the dialect of the database in use.
 */
#pragma once

#include "common/ConsultasFixture.h"
#include "data/DatosFixture.h"

#include "data/clsObjetoDB.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "session/RegistroActividad.h"

#include <QStringList>

namespace cuentastest {

using consultastest::Base;

// The family database of ConsultasAmbasBases (SQLite, and MySQL when the test server is there) in
// company 1, branch 1, a fixed day, with the activity log's lines caught and two customers with
// a voucher each.
class CuentasTest : public consultastest::ConsultasAmbasBases {
protected:
    void SetUp() override {
        ConsultasAmbasBases::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself before it touches a database that may not be there.
        if (IsSkipped()) return;
        sesion.ArmarFiltroEmpresaSucursal();
        sesion.FormatoGeneral = QStringLiteral("##########,##0.00");
        sesion.IdUsuarioActual = 7;
        // With the clock fixed, dates and times written by the code can be compared with exact
        // values.
        platform::Clock::setFixed(QDateTime(QDate(2024, 3, 10), QTime(15, 30, 5)));
        mMainTramvale::EstablecerEscritorActividad([this](long accion, const QString &texto) {
            // Each entry is kept as action, bar, text, the form lineasDeLog takes apart.
            log << QString::number(accion) + QStringLiteral("|") + texto;
        });
        // Voucher 121 belongs to company 2 while the session works in company 1; voucher 120
        // belongs to the session's own company.
        ejecutar({
            "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre) VALUES (5, 1, '1042', 'C', "
            "'LOPEZ HNOS')",
            "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre) VALUES (6, 1, '1043', 'C', "
            "'PEREZ SA')",
            "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, IdCliente, IdVendedor) VALUES (120, "
            "1, 1, 1, 5, 3)",
            "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, IdCliente, IdVendedor) VALUES (121, "
            "2, 1, 1, 6, 4)",
        });
    }
    void TearDown() override {
        // The writer captured this fixture, so leaving it installed would let a later log call
        // reach a destroyed object.
        mMainTramvale::EstablecerEscritorActividad({});
        ConsultasAmbasBases::TearDown();
    }

    // The voucher writer's transaction, begun as it begins it.
    void empezarComprobante() { ObjetoDB().BeginTrans(); }
    void confirmarComprobante() { ObjetoDB().CommitTrans(); }
    void deshacerComprobante() { ObjetoDB().RollbackTrans(); }

    // Every update of the column fails from now on, as a database that refuses it.
    void rechazarCambio(const char *tabla, const char *columna) {
        // A MySQL update trigger cannot be limited to one column, so the body compares old and new
        // value. The null-safe <=> makes a change to or from NULL count too, while writing the
        // same value again passes.
        if (GetParam() == Base::MySql) {
            ejecutar(
                QStringLiteral("CREATE TRIGGER rechazo BEFORE UPDATE ON %1 FOR EACH ROW IF NOT (NEW.%2 <=> "
                               "OLD.%2) THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'rechazado'; END IF")
                    .arg(QLatin1String(tabla), QLatin1String(columna)));
            return;
        }
        // SQLite can name the column in the trigger, which therefore fires whenever an UPDATE sets
        // it, even to the value it already had. In both databases the trigger has a fixed name, so
        // a second call on the same database would clash.
        datostest::sqliteDirecto(
            dir.file(QStringLiteral("SS.mdb")),
            QStringLiteral("CREATE TRIGGER rechazo BEFORE UPDATE OF %2 ON %1 BEGIN SELECT "
                           "RAISE(ABORT, 'rechazado'); END")
                .arg(QLatin1String(tabla), QLatin1String(columna))
                .toUtf8()
                .constData());
    }

    long long contar(const QString &sql) { return consultar(sql).toLongLong(); }
    QString texto(const QString &sql) { return consultar(sql).toString(); }
    platform::Currency importe(const QString &sql) { return platform::CCur(consultar(sql)); }
    // Keeps the entries of action 3 whose text starts with comienzo, and drops the two characters
    // "3|": "3|Alta" comes back as "Alta".
    QStringList lineasDeLog(const QString &comienzo) const {
        QStringList lineas;
        for (const QString &l : log)
            if (l.startsWith(QStringLiteral("3|") + comienzo)) lineas << l.mid(2);
        return lineas;
    }

    QStringList log;
};

inline const char *nombreBase(const ::testing::TestParamInfo<Base> &info) {
    return consultastest::nombreBase(info);
}

}  // namespace cuentastest
