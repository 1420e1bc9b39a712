#pragma once

#include "platform/db/Recordset.h"
#include "platform/runtime/Currency.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

// What the look-ups of src/common share: a static recordset on ConexionPrincipal that closes
// itself, numbers and dates written into SQL, and the one message box they show.
namespace consultas {

// A read-only recordset on ConexionPrincipal, closed (errors cleared) when it goes out of scope.
// Error 91 when there is no connection; a failing statement reaches the caller.
class Consulta {
public:
    explicit Consulta(const QString &sql);
    ~Consulta();
    Consulta(const Consulta &) = delete;
    Consulta &operator=(const Consulta &) = delete;

    // True with no rows (as basFuncionesCompartidasADO.RecordsetVacio answers).
    bool vacia() const;
    platform::db::Recordset &rs() { return *m_rs; }
    QVariant valor(const QString &columna) { return m_rs->value(columna); }

private:
    std::unique_ptr<platform::db::Recordset> m_rs;
};

// The first column of the first row of a look-up, or nothing when it returns no row.
std::optional<QVariant> primerValor(const QString &sql);

// A whole number in SQL form.
QString numero(long long valor);
// 'dd/mm/yyyy' quoted, the regional short date the statements hand to DateValue.
QString fechaCorta(const QDateTime &fecha);
// DateValue('dd/mm/yyyy'): a date as the statements write it.
QString fechaSql(const QDateTime &fecha);
// 'yyyy-mm-dd hh:nn:ss': a moment with its time of day, as both back ends store it (the Jet
// dialect's CDate loses the time when translated for MySQL).
QString momentoSql(const QDateTime &momento);
// CCur('1521,28'): money as the statements write it, the regional text CCur reads back.
QString importeSql(platform::Currency valor);
// The text of a field value through NullDefault, then read as money or as a whole number.
platform::Currency monedaDe(const QVariant &valor, const QString &porDefecto);
long enteroDe(const QVariant &valor, const QString &porDefecto);

// Rounded to the decimals of FormatoGeneral: formatted with that mask and read back.
platform::Currency redondeoGeneral(platform::Currency valor);

// The company or branch condition of EmpresaSucursalFiltro: " AND <columna> = n", with -1 the
// current one and -99 no condition.
QString filtroEmpresaSucursal(const QString &columna, long valor, long actual);

// The mouse pointer back to the default, before a message about a failure.
void RestaurarPuntero();

}  // namespace consultas
