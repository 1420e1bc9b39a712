/*
 * Works out how much gross-income tax (IIBB) to withhold from or perceive of a customer, and keeps
 * the customer's province links. A look-up goes from customer to cleaned CUIT, then to a row of
 * the roll table chosen by district, CUIT and regime. The amount takes its rate from that row or,
 * failing that, from the company's parameters for the province, then applies the minimum and the
 * convenio. A second path ignores the roll and adds up rates by product category over a voucher's
 * grid. Province codes must become a TipoRegimen before they reach the roll, because 1 and 2 mean
 * opposite things in the two schemes.
 */
#include "taxes/clsRetencionIIBB.h"

#include "common/ConsultaFija.h"
#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/basVornCommonTablas.h"
#include "common/fnGeneralesADO.h"
#include "common/fnGeneralesImportes.h"
#include "common/mMainTramvaleDescuentos.h"
#include "data/ConexionPrincipal.h"
#include "data/LecturasFijas.h"
#include "data/clsObjetoDB.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "taxes/GrillaComprobante.h"

#include <QStringBuilder>
#include <QStringList>
#include <optional>

using consultas::Consulta;
using consultas::numero;
using consultas::primerValor;
using consultas::primerValorFijo;
using platform::Currency;
namespace SqlQuote = platform::db::SqlQuote;

namespace {

// Provincia and Capital are compared with the roll's Distrito column, so they must match its
// stored text exactly. Padron is a table name and is joined to the statements unquoted.
const QString Provincia = QStringLiteral("PCIA.BS.AS");
const QString Capital = QStringLiteral("CAPITAL");
const QString Padron = QStringLiteral("TablaRetencionIIBB_PciaBsAs");

// The customer's CUIT as the rolls hold it; nothing when there is no such customer. One form for
// every look-up, so a CUIT typed with or without separators is the same taxpayer.
std::optional<QString> cuitPadron(const std::optional<QVariant> &cuit) {
    // A missing customer stays apart from one whose CUIT is Null: the first gives nothing and
    // stops the look-up, the second gives an empty text and the look-up still runs.
    if (!cuit) return std::nullopt;
    // "30-11111111/7" becomes "30111111117". Trimming comes last, so spaces left at the ends by a
    // removed separator go too; spaces between digits stay.
    return basFuncionesCompartidas::NullDefault(*cuit, QString()).remove('-').remove('/').trimmed();
}

// Runs a query on every call. A computation over several provinces should hold a CuitLeido
// instead, which asks once.
std::optional<QString> cuitPadron(std::int32_t IdCliente) {
    return cuitPadron(
        primerValor(QStringLiteral("SELECT CUIT FROM Clientes WHERE IdCliente = ") + numero(IdCliente)));
}

// The roll's district of a TipoRegimen: the two of Buenos Aires, else the province's name.
QString distritoPadron(std::int32_t TipoRegimen) {
    // Expects a TipoRegimen, not a province code: 2 is the province here, while province code 1
    // is. A value of 0 or less, or a code with no row in Provincias, gives an empty district.
    if (TipoRegimen == 2) return Provincia;
    if (TipoRegimen == 1) return Capital;
    if (TipoRegimen <= 0) return {};
    const auto nombre = primerValorFijo(QStringLiteral("SELECT Nombre FROM Provincias WHERE Codigo = ") +
                                        numero(TipoRegimen));
    return nombre ? basFuncionesCompartidas::NullDefault(*nombre, QString()) : QString();
}

// Built in a single expression: each voucher's perception reads the roll.
QString condicionPadron(const QString &distrito, const QString &cuit, const QString &regimen) {
    // The three values go through SqlQuote::text because they come from data or callers; a quote
    // in a province's name must not end the literal.
    return QLatin1String(" WHERE Distrito = ") % SqlQuote::text(distrito) % QLatin1String(" AND CUIT = ") %
           SqlQuote::text(cuit) % QLatin1String(" AND Regimen = ") % SqlQuote::text(regimen);
}

// Uses the regime exactly as given. ObtenerPorcentajeRetencion replaces it with "C" for the city,
// so for TipoRegimen 1 the two can look at different rows of the same customer.
bool enPadron(const QString &distrito, std::int32_t IdCliente, const QString &regimen) {
    const auto cuit = cuitPadron(IdCliente);
    if (!cuit) return false;
    Consulta consulta(QStringLiteral("SELECT * FROM ") + Padron + condicionPadron(distrito, *cuit, regimen));
    return !consulta.vacia();
}

// The province code as the rolls' TipoRegimen: the province (1) and the city (2) swap.
std::int32_t tipoRegimenDeProvincia(std::int32_t IdProv) {
    // The swap is its own inverse: 1 gives 2 and 2 gives 1, while 5 stays 5. Applying it twice
    // therefore brings back the province code and reads the wrong district.
    if (IdProv == 1) return 2;
    if (IdProv == 2) return 1;
    return IdProv;
}

// A roll row's Convenio other than "D" (Null counts as "D") halves the amount.
bool conConvenio(const QVariant &convenio) {
    return basFuncionesCompartidas::NullDefault(convenio, QStringLiteral("D")) != QLatin1String("D");
}

Currency monedaCero(const QVariant &valor) {
    return consultas::monedaDe(valor, QStringLiteral("0"));
}

// Runs on the main connection and catches nothing, so a failure leaves the calling method at that
// statement.
void ejecutarDirecto(const QString &sql) {
    data::ConexionPrincipalAbierta().execute(sql);
}

// The three arguments share one type, so a swapped pair compiles and writes a wrong link. Afecta
// starts as 'S' for each link made here.
QString insertarEnlace(std::int32_t IdProv, std::int32_t IdRetencion, std::int32_t IdCliente) {
    return QStringLiteral("INSERT INTO ClientesProvIIBB (idProv, IdRetencion, Afecta, IdCliente) VALUES (") +
           numero(IdProv) + QStringLiteral(", ") + numero(IdRetencion) + QStringLiteral(", 'S', ") +
           numero(IdCliente) + QStringLiteral(")");
}

}  // namespace

// Tries the roll first and falls back to a configured option only when no row matches. A row that
// is found decides the rate even when its rate is 0.
Currency clsRetencionIIBB::ObtenerPorcentajeRetencion(std::int32_t IdClienteProveedor,
                                                      std::int32_t TipoRegimen, const QString &CampoADevolver,
                                                      const QString &RetPercCap) {
    const auto cuit = cuitPadron(IdClienteProveedor);
    if (!cuit || TipoRegimen <= 0) return Currency();
    // The city's roll holds both rates in its rows of regime "C".
    const QString regimen = TipoRegimen == 1 ? QStringLiteral("C") : RetPercCap;
    Consulta consulta(QStringLiteral("SELECT * FROM ") + Padron +
                      condicionPadron(distritoPadron(TipoRegimen), *cuit, regimen));
    // A name that is no column of the roll is an error, never part of the statement.
    platform::db::Field &campo = consulta.rs().field(CampoADevolver);
    // The column was resolved just above, before testing for rows, so a wrong CampoADevolver fails
    // for unlisted customers too instead of passing silently to the default.
    if (!consulta.vacia()) return monedaCero(campo.value());
    // The comparison ignores case and outer spaces, so "porc_percepcion" also selects the
    // perception option.
    const bool percepcion = CampoADevolver.trimmed().toUpper() == QLatin1String("PORC_PERCEPCION");
    const QString ambito = TipoRegimen == 2 ? QStringLiteral("BA") : QStringLiteral("CABA");
    // For TipoRegimen 2 and a perception the name becomes "RetIIBB_BA_Percepcion_Default"; these
    // pieces must keep matching the names under which the options are stored.
    const QString opcion =
        QStringLiteral("RetIIBB_") + ambito +
        (percepcion ? QStringLiteral("_Percepcion_Default") : QStringLiteral("_Retencion_Default"));
    return platform::CCur(fnGeneralesADO::GetOption(opcion, -1, -1));
}

bool clsRetencionIIBB::ExisteEnElPadron(std::int32_t IdClienteProveedor, std::int32_t TipoRegimen,
                                        const QString &RetPercCap) {
    return enPadron(distritoPadron(TipoRegimen), IdClienteProveedor, RetPercCap);
}

// Gives the same answer as ExisteEnElPadron with TipoRegimen 2.
bool clsRetencionIIBB::ClienteEncontrado(std::int32_t IdCliente, const QString &RetPercCap) {
    return enPadron(Provincia, IdCliente, RetPercCap);
}

bool clsRetencionIIBB::TieneConvenio(std::int32_t IdClienteProveedor, std::int32_t TipoRegimen,
                                     const QString &RetPercCap) {
    const auto cuit = cuitPadron(IdClienteProveedor);
    if (!cuit) return false;
    const auto convenio = primerValor(QStringLiteral("SELECT Convenio FROM ") + Padron +
                                      condicionPadron(distritoPadron(TipoRegimen), *cuit, RetPercCap));
    // A customer that the roll does not list under this regime counts as having no convenio.
    return convenio && conConvenio(*convenio);
}

Currency clsRetencionIIBB::ObtenerPorcentajePorRubro(std::int32_t IdRetencion, std::int32_t IdRubro,
                                                     std::int32_t IdSubRubro) {
    QString sql = QStringLiteral("SELECT Porcentaje FROM RetencionesIIBB_Rubros WHERE IdRetencion = ") +
                  numero(IdRetencion) + QStringLiteral(" AND IdRubro = ") + numero(IdRubro);
    // Without a sub-category the filter is dropped, so rows of every sub-category of the category
    // compete and the first one returned gives the rate.
    if (IdSubRubro > 0) sql += QStringLiteral(" AND IdSubRubro = ") + numero(IdSubRubro);
    const auto porcentaje = primerValor(sql);
    return porcentaje ? monedaCero(*porcentaje) : Currency();
}

void clsRetencionIIBB::GrabarPorcentajePorRubro(std::int32_t IdRetencion, std::int32_t IdRubro,
                                                std::int32_t IdSubRubro, Currency Porcentaje) {
    // The sub-category is part of the key even when it is 0, unlike in ObtenerPorcentajePorRubro.
    // The test and the update share this text, so the row found is the row changed.
    const QString clave = QStringLiteral(" WHERE IdRetencion = ") + numero(IdRetencion) +
                          QStringLiteral(" AND IdRubro = ") + numero(IdRubro) +
                          QStringLiteral(" AND IdSubRubro = ") + numero(IdSubRubro);
    try {
        if (primerValor(QStringLiteral("SELECT IdRetencion FROM RetencionesIIBB_Rubros") + clave))
            ObjetoDB().Execute(QStringLiteral("UPDATE RetencionesIIBB_Rubros SET Porcentaje = ") +
                                   consultas::importeSql(Porcentaje) + clave,
                               true);
        else
            ObjetoDB().Execute(
                QStringLiteral("INSERT INTO RetencionesIIBB_Rubros (IdRetencion, IdRubro, IdSubRubro, "
                               "Porcentaje) VALUES (") +
                    numero(IdRetencion) + QStringLiteral(", ") + numero(IdRubro) + QStringLiteral(", ") +
                    numero(IdSubRubro) + QStringLiteral(", ") + consultas::importeSql(Porcentaje) +
                    QStringLiteral(")"),
                true);
    } catch (const platform::VbError &e) {
        // The error ends here: the caller gets no sign that the rate was not stored.
        mMainTramvale::MsgBoxTraducido(e.description(), platform::MsgStyle::Exclamation);
    }
}

bool clsRetencionIIBB::EsRetencionPorRubro(std::int32_t IdRetencion) {
    static const char *const PorRubro = "SELECT PorRubro FROM RetencionesIIBB WHERE IdRetencion = ";
    // The statement is supplied as text plus argument and also as a function that builds it whole.
    // Both start from PorRubro, so a change to the query reaches both forms.
    const auto porRubro =
        primerValorFijo(consultas::ConsultaFija({PorRubro, {IdRetencion}}, [&]() -> QString {
            return QLatin1String(PorRubro) % numero(IdRetencion);
        }));
    // A code that does not exist, or whose PorRubro is Null, counts as not being by category.
    return porRubro &&
           basFuncionesCompartidas::NullDefault(*porRubro, QStringLiteral("N")) == QLatin1String("S");
}

// For two lines of 1000 and 500 net, at 3 and 2 percent, the sum is 30 + 10 = 40; the general
// discount and surcharge then act on those 40, not on the line amounts.
Currency clsRetencionIIBB::CalcularPorcentajePorRubroSobreGrilla(
    std::int32_t IdRetencion, const QString &Letra, const GrillaComprobante *grilla, int colIdProducto,
    int colImporte, int colIVA, Currency curDescGeneral, Currency curRecGeneral) {
    if (!grilla) return Currency();
    // Letters outside A, M and E carry VAT inside their line amounts; an empty letter is in any text.
    const bool conIva = !QStringLiteral("AME").contains(Letra.toUpper());
    const auto numeroDe = [](const QString &celda) {
        return platform::CCur(basFuncionesCompartidas::NumericDefault(celda, 0));
    };
    try {
        Currency suma;
        // Row 0 is never counted; data is expected from row 1 on.
        for (int fila = 1; fila < grilla->Rows(); ++fila) {
            // Val reads the leading number of the cell and gives 0 for blank or plain text, so
            // lines without a product are skipped before any rate is looked up.
            const auto IdProducto =
                static_cast<std::int32_t>(platform::Val(grilla->TextMatrix(fila, colIdProducto)));
            if (IdProducto <= 0) continue;
            const Currency porcentaje =
                ObtenerPorcentajePorRubro(IdRetencion, m_productos.ObtenerIdRubro(IdProducto),
                                          m_productos.ObtenerIdSubRubro(IdProducto));
            Currency importe = numeroDe(grilla->TextMatrix(fila, colImporte));
            // VAT must come off before the rate is applied, or the tax would be charged on the VAT
            // as well.
            if (conIva)
                importe = fnGenerales::ImporteSinIVA(importe, numeroDe(grilla->TextMatrix(fila, colIVA)));
            suma += importe * porcentaje / 100;
        }
        return mMainTramvale::AplicarDescuentoRecargo(suma, curDescGeneral, curRecGeneral, 1);
    } catch (const platform::VbError &) {
        // The failure is swallowed, so the recorded error is cleared to keep later code from
        // taking it for its own. The caller cannot tell this 0 from a voucher that bears no tax.
        platform::ErrorState::clear();
        return Currency();
    }
}

// Returns -1 once ActualizarProvCliente has moved the customer's code into the links, so only a
// positive result is a usable code.
std::int32_t clsRetencionIIBB::EsClienteConIdRetencionOtraProvincia(std::int32_t lIdCliente) {
    return platform::CLng(basVornCommon::ObtenerValorCampo(
        QStringLiteral("Clientes"), QStringLiteral("IdCliente"), numero(lIdCliente),
        QStringLiteral("idRetencionIIBB"), -1, mMainTramvale::SinCondicion, QString(), QStringLiteral("0")));
}

QString clsRetencionIIBB::NombreProvActivas(std::int32_t Empresa) {
    if (Empresa <= 0) return {};
    Consulta consulta(
        QStringLiteral("SELECT DISTINCT p.Nombre FROM ParametrosIIBB pi, Provincias p WHERE p.Codigo = "
                       "pi.IdProv AND p.IdPais = 1 AND pi.Activa = 'S' AND pi.Empresa = ") +
        numero(Empresa));
    // A company with no active province gets a notice rather than an empty text, so callers cannot
    // test for emptiness; only an Empresa of 0 or less gives that.
    if (consulta.vacia())
        return QStringLiteral(".") + QString(75, QLatin1Char(' ')) +
               QStringLiteral("NO ES AGENTE DE RETENCION / PERCEPCION");
    QStringList nombres;
    for (auto &rs = consulta.rs(); !rs.EOF_(); rs.moveNext())
        nombres << basFuncionesCompartidas::NullDefault(rs.field(0).value(), QString());
    return nombres.join(QStringLiteral(" - "));
}

bool clsRetencionIIBB::EsAgenteDeRetencionDeIIBB(std::int32_t IdProv, std::int32_t Empresa) {
    if (Empresa <= 0) return false;
    // With IdProv -1 the filter is IdProv > 2, which leaves out both codes of Buenos Aires; any
    // other value must match exactly.
    const auto total =
        primerValor(QStringLiteral("SELECT Count(IdProv) AS totId FROM ParametrosIIBB WHERE Activa = 'S'") +
                    (IdProv == -1 ? QStringLiteral(" AND IdProv > 2")
                                  : QStringLiteral(" AND IdProv = ") + numero(IdProv)) +
                    QStringLiteral(" AND Empresa = ") + numero(Empresa));
    return total && consultas::enteroDe(*total, QStringLiteral("0")) > 0;
}

// The CUIT read here lasts for this call only. A loop over provinces should share one CuitLeido
// through the next overload.
double clsRetencionIIBB::ObtenerPercepcionRetencionIIBB(std::int32_t IdCliente, std::int32_t IdProv,
                                                        std::int32_t Empresa, Currency SubTotalSinIva,
                                                        const QString &RetPerc) {
    CuitLeido cuit(IdCliente);
    return ObtenerPercepcionRetencionIIBB(cuit, IdProv, Empresa, SubTotalSinIva, RetPerc);
}

// Reads the province's rows for the same kind of amount that RetPerc asks for; the flag and
// RetPerc must agree, since the minimum and default are chosen while reading.
double clsRetencionIIBB::ObtenerPercepcionRetencionIIBB(CuitLeido &cuit, std::int32_t IdProv,
                                                        std::int32_t Empresa, Currency SubTotalSinIva,
                                                        const QString &RetPerc) {
    return ObtenerPercepcionRetencionIIBB(cuit, IdProv, Empresa, SubTotalSinIva, RetPerc,
                                          LeerProvincia(IdProv, Empresa, RetPerc == QLatin1String("R")));
}

clsRetencionIIBB::ProvinciaLeida clsRetencionIIBB::LeerProvincia(std::int32_t IdProv, std::int32_t Empresa,
                                                                 bool retencion) {
    ProvinciaLeida leida;
    Consulta provincia(QStringLiteral("SELECT Nombre, Letra FROM Provincias WHERE IdPais = 1 AND Codigo = ") +
                       numero(IdProv));
    // With no such province the parameters are not read, and both flags stay false, which later
    // makes the amount 0.
    if (provincia.vacia()) return leida;
    leida.provincia = true;
    leida.Letra = provincia.valor(QStringLiteral("Letra"));
    Consulta parametros(QStringLiteral("SELECT * FROM ParametrosIIBB WHERE Activa = 'S' AND Empresa = ") +
                        numero(Empresa) + QStringLiteral(" AND IdProv = ") + numero(IdProv));
    // The loop does not stop at the first row: should several active rows match, the last one read
    // supplies the values.
    for (auto &rs = parametros.rs(); !parametros.vacia() && !rs.EOF_(); rs.moveNext()) {
        leida.parametros = true;
        leida.ProvPadronExcel = rs.value(QStringLiteral("ProvPadronExcel"));
        leida.Minimo =
            rs.value(retencion ? QStringLiteral("Retencion_Min") : QStringLiteral("Percepcion_Min"));
        leida.PorDefecto =
            rs.value(retencion ? QStringLiteral("Retencion_Default") : QStringLiteral("Percepcion_Default"));
    }
    return leida;
}

// On a base of 1000, a roll rate of 3 gives 30, or 15 under convenio; a customer outside the roll
// with a default of 2.5 pays 25 and is never halved. Only RetPerc "R" means a withholding;
// anything else is computed as a perception.
double clsRetencionIIBB::ObtenerPercepcionRetencionIIBB(CuitLeido &cuit, std::int32_t IdProv,
                                                        std::int32_t Empresa, Currency SubTotalSinIva,
                                                        const QString &RetPerc, const ProvinciaLeida &leida) {
    if (!leida.provincia) return 0;
    QString RetPercCap = basFuncionesCompartidas::NullDefault(leida.Letra, QString());
    const std::int32_t TipoRegimen = tipoRegimenDeProvincia(IdProv);
    if (!leida.parametros) return 0;
    const bool retencion = RetPerc == QLatin1String("R");
    // A ProvPadronExcel of 1 switches off perceptions for the province but leaves withholdings in
    // force.
    const bool excluida = consultas::enteroDe(leida.ProvPadronExcel, QStringLiteral("2")) == 1;
    const QString columna = retencion ? QStringLiteral("Porc_Retencion") : QStringLiteral("Porc_Percepcion");
    const Currency minimo = monedaCero(leida.Minimo);
    const Currency porDefecto = monedaCero(leida.PorDefecto);
    // The province's withholdings roll.
    if (retencion && IdProv == 1) RetPercCap = QStringLiteral("O");
    // The active rows just read make the company the province's agent.
    if (Empresa <= 0 || (!retencion && excluida)) return 0;

    // The customer's row of the roll, read once for its rate and its convenio.
    std::optional<consultas::ConsultaFija> fila;
    // When the customer does not exist, fila stays empty and the province's default applies,
    // whereas ObtenerPorcentajeRetencion gives 0 in that case.
    if (cuit.valor())
        fila.emplace(QString(QLatin1String("SELECT * FROM ") % Padron %
                             condicionPadron(distritoPadron(TipoRegimen), *cuit.valor(), RetPercCap)));
    // Also guards each later use of fila, which must not be dereferenced while empty.
    const bool enElPadron = fila && !fila->vacia();
    Currency monto;
    if (enElPadron) {
        Currency tasa;
        // The city's rate lives in its rows of regime "C": another row unless this is one.
        if (TipoRegimen == 1 && RetPercCap != QLatin1String("C"))
            tasa = ObtenerPorcentajeRetencion(cuit.IdCliente(), TipoRegimen, columna, RetPercCap);
        else if (TipoRegimen > 0)
            tasa = monedaCero(fila->valor(columna));
        // The amount from the roll is left unrounded here, while the one from the default below is
        // rounded at once.
        monto = SubTotalSinIva * tasa / 100;
    } else {
        monto = consultas::redondeoGeneral(SubTotalSinIva * porDefecto / 100);
    }
    // The test is on the base, not on the tax: with a minimum of 1000, a base of 1000 gives 0 and
    // 1000.01 is taxed in full. With a minimum of 0, a zero or negative base gives 0.
    if (SubTotalSinIva <= minimo) monto = Currency();
    if (!monto.isZero() && enElPadron && conConvenio(fila->valor(QStringLiteral("Convenio"))))
        monto = monto / 2;
    return monto.toDouble();
}

clsRetencionIIBB::CuitLeido::CuitLeido(std::int32_t IdCliente) : m_idCliente(IdCliente) {}

// Marks the CUIT as read even when nothing was found, so valor() never queries for an object built
// this way.
clsRetencionIIBB::CuitLeido::CuitLeido(std::int32_t IdCliente, const std::optional<QVariant> &leido)
    : m_idCliente(IdCliente), m_leido(true), m_cuit(cuitPadron(leido)) {}

const std::optional<QString> &clsRetencionIIBB::CuitLeido::valor() {
    // A flag is needed because an empty m_cuit is a valid answer: testing m_cuit would repeat the
    // query for a missing customer. The flag is set after the read, so a read that throws is tried
    // again next time.
    if (!m_leido) {
        m_cuit = cuitPadron(m_idCliente);
        m_leido = true;
    }
    return m_cuit;
}

// The older code is moved first, so the loop below finds its link already present and does not add
// a second one.
void clsRetencionIIBB::ActualizarProvCliente(std::int32_t IdCliente) {
    data::LecturasFijas::olvidar();  // the customer's links change
    {
        Consulta codigo(
            QStringLiteral("SELECT c.IdRetencionIIBB, r.IdProv FROM Clientes c, RetencionesIIBB r WHERE "
                           "r.IdRetencion = c.IdRetencionIIBB AND c.IdCliente = ") +
            numero(IdCliente));
        if (!codigo.vacia()) {
            const long unico = consultas::enteroDe(codigo.valor(QStringLiteral("IdRetencionIIBB")), "-1");
            // Only a positive code is moved. After the move the column holds -1, so calling again
            // skips this step.
            if (unico > 0) {
                // -1 then says that the code lives in the customer's links.
                ejecutarDirecto(insertarEnlace(
                    consultas::enteroDe(codigo.valor(QStringLiteral("IdProv")), "0"), unico, IdCliente));
                // Comes after the insert: if the insert fails, the customer still keeps the code
                // in Clientes.
                ejecutarDirecto(
                    QStringLiteral("UPDATE Clientes SET IdRetencionIIBB = -1 WHERE IdCliente = ") +
                    numero(IdCliente));
            }
        }
    }
    // An empty ProvPadronExcel reads as 2: automatic links.
    Consulta pares(QStringLiteral("SELECT IdProv, 0 AS IdRetencion FROM ParametrosIIBB WHERE Empresa = ") +
                   numero(mMainTramvale::Sesion().EmpresaActual) +
                   QStringLiteral(" AND Activa = 'S' AND (ProvPadronExcel IN (2,3) OR ProvPadronExcel IS "
                                  "NULL) UNION SELECT IdProv, "
                                  "IdRetencion "
                                  "FROM RetencionesIIBB"));
    // An automatic province 3 gives the pair (3, 0), a link without a code, and a withholding code
    // 7 of that province gives (3, 7). The codes come from RetencionesIIBB whole, whatever company
    // or province they belong to.
    for (auto &rs = pares.rs(); !pares.vacia() && !rs.EOF_(); rs.moveNext()) {
        const auto IdProv = static_cast<std::int32_t>(consultas::enteroDe(rs.field(0).value(), "0"));
        const auto IdRetencion = static_cast<std::int32_t>(consultas::enteroDe(rs.field(1).value(), "0"));
        // The three columns together identify a link, so existing ones keep their Afecta value and
        // a repeated call adds only what is new.
        if (primerValor(QStringLiteral("SELECT IdCliente FROM ClientesProvIIBB WHERE IdProv = ") +
                        numero(IdProv) + QStringLiteral(" AND IdRetencion = ") + numero(IdRetencion) +
                        QStringLiteral(" AND IdCliente = ") + numero(IdCliente)))
            continue;
        ejecutarDirecto(insertarEnlace(IdProv, IdRetencion, IdCliente));
    }
}
