/*
 * Builds the one-row work table that a certificate's report reads, and gathers the texts that go
 * into it. On one connection from AbrirTemporal the calls run Eliminar, Crear and then
 * Fila::Insertar, because the insert needs the table and the create needs the old one gone. A Fila
 * collects column names with values already turned into SQL, and touches the database only in
 * Insertar. LeerEmpresa and LeerProveedor take no connection: they read the options and the
 * Clientes row elsewhere, and Fila::Partes copies their results into the row.
 */
#include "taxes/TablaInforme.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/fnGeneralesADO.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"

#include <map>

namespace TablaInforme {

namespace {

// These widths repeat the TEXT sizes in Crear and have to change together with them: Jet refuses a
// text longer than its column.
const std::map<QString, int> Anchos{{"Fecha", 15},    {"Numero", 15},  {"EmpNombre", 50}, {"EmpCUIT", 13},
                                    {"EmpDom", 150},  {"ProvNom", 50}, {"ProvCUIT", 13},  {"ProvDom", 150},
                                    {"Regimen", 100}, {"Comprob", 30}, {"Facturas", 255}};

// A code without a row and a row whose name is null both give an empty text, so an address can
// still be put together.
QString nombreProvincia(const QString &codigo) {
    const auto nombre =
        consultas::primerValor(QStringLiteral("SELECT Nombre FROM Provincias WHERE Codigo = ") +
                               platform::db::SqlQuote::text(codigo));
    return nombre && !nombre->isNull() ? nombre->toString() : QString();
}

QString domicilio(const QString &calle, const QString &localidad, const QString &provincia) {
    return calle + QStringLiteral(" Localidad: ") + localidad + QStringLiteral(" Provincia: ") + provincia;
}

}  // namespace

std::unique_ptr<platform::db::Connection> AbrirTemporal() {
    const mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    auto c = std::make_unique<platform::db::Connection>();
    c->open(platform::db::jetConnectionText(sesion.RutaBaseTemporal, sesion.PasswordBase));
    return c;
}

// Any VbError from the drop is taken for a missing table. If the table is in fact still there, the
// failure shows up in Crear, whose CREATE TABLE then finds the name in use.
void Eliminar(platform::db::Connection &temporal) {
    try {
        temporal.execute(QStringLiteral("DROP TABLE Informe"));
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();
    }
}

// The layout chosen here limits what the row may name: a Fila with Facturas or MontoImponible can
// only be inserted when conFacturas was true.
void Crear(platform::db::Connection &temporal, bool conFacturas) {
    temporal.execute(
        QStringLiteral("CREATE TABLE Informe (Fecha TEXT(15), Numero TEXT(15), EmpNombre TEXT(50), "
                       "EmpCUIT TEXT(13), EmpDom TEXT(150), ProvNom TEXT(50), ProvCUIT TEXT(13), "
                       "ProvDom TEXT(150), Regimen TEXT(100), Comprob TEXT(30), ") +
        (conFacturas ? QStringLiteral("Facturas TEXT(255), MontoComp CURRENCY, Importe CURRENCY, "
                                      "MontoImponible CURRENCY)")
                     : QStringLiteral("MontoComp CURRENCY, Importe CURRENCY)")));
}

void Fila::Texto(const QString &columna, const QString &valor) {
    const auto ancho = Anchos.find(columna);
    // The cut comes before the quoting, so the width counts the text's own characters and the
    // closing quote is never lost. A name of 60 characters goes into EmpNombre as its first 50; a
    // column not listed in Anchos is passed whole.
    m_valores.emplace_back(
        columna, platform::db::SqlQuote::text(ancho == Anchos.end() ? valor : valor.left(ancho->second)));
}

void Fila::Partes(const Empresa &empresa, const Proveedor &proveedor) {
    Texto(QStringLiteral("EmpNombre"), empresa.Nombre);
    Texto(QStringLiteral("EmpCUIT"), empresa.CUIT);
    Texto(QStringLiteral("EmpDom"), empresa.Domicilio);
    Texto(QStringLiteral("ProvNom"), proveedor.Nombre);
    Texto(QStringLiteral("ProvDom"), proveedor.Domicilio);
    Texto(QStringLiteral("ProvCUIT"), proveedor.CUIT);
}

void Fila::Importe(const QString &columna, const QVariant &valor) {
    m_valores.emplace_back(columna, consultas::importeSql(consultas::monedaDe(valor, QStringLiteral("0"))));
}

void Fila::Insertar(platform::db::Connection &temporal) const {
    QStringList columnas, valores;
    // Names and values come from the same pairs, so they stay aligned whatever order the columns
    // were added in. Each column may be added only once, since an INSERT cannot name it twice.
    for (const auto &[c, v] : m_valores) columnas << c, valores << v;
    temporal.execute(QStringLiteral("INSERT INTO Informe (") + columnas.join(QStringLiteral(", ")) +
                     QStringLiteral(") VALUES (") + valores.join(QStringLiteral(", ")) + QStringLiteral(")"));
}

Empresa LeerEmpresa() {
    const auto opcion = [](const char *nombre) {
        return fnGeneralesADO::GetOption(QString::fromLatin1(nombre), -1, -1);
    };
    return {opcion("RazonSocial"), opcion("CUIT"),
            domicilio(opcion("Domicilio"), opcion("Localidad"), nombreProvincia(opcion("Provincia")))};
}

Proveedor LeerProveedor(std::int32_t IdCliente, bool blancoComoMenosUno) {
    consultas::Consulta c(
        QStringLiteral("SELECT Nombre, CUIT, Domicilio, Localidad, Provincia FROM Clientes WHERE "
                       "IdCliente = ") +
        consultas::numero(IdCliente));
    if (c.vacia()) return {QString(), QString(), domicilio(QString(), QString(), QString())};
    const auto texto = [&](const char *col) {
        const QVariant v = c.valor(QString::fromLatin1(col));
        return v.isNull() ? QString() : platform::CStr(v);
    };
    QString codigo = texto("Provincia");
    if (blancoComoMenosUno && codigo.trimmed().isEmpty()) codigo = QStringLiteral("-1");
    return {texto("Nombre"), texto("CUIT"),
            domicilio(texto("Domicilio"), texto("Localidad"), nombreProvincia(codigo))};
}

}  // namespace TablaInforme
