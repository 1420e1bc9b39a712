#include "vouchers/clsComprobantes.h"

#include "common/ConsultasComunes.h"
#include "common/OpcionesLeidas.h"
#include "common/basVornCommonTablas.h"
#include "common/fnGeneralesADO.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "session/EstadoSesion.h"
#include "session/mMainTramvaleIni.h"
#include "vouchers/GrabacionComprobante.h"
#include "vouchers/ServirEventos.h"

#include <limits>
#include <optional>

using platform::Currency;

namespace {

// The company's letter options, by the name of each.
QString opcionLetra(const char *opcion) {
    return fnGeneralesADO::GetOption(QString::fromLatin1(opcion), mMainTramvale::Sesion().EmpresaActual, -1);
}

// The customer's VAT category in the current company. A customer without a row (or without a
// category) gives an empty text, whose conversion fails and reaches the caller.
std::int32_t categoriaCliente(std::int32_t idCliente) {
    const QString valor = basVornCommon::ObtenerValorCampo(
        QStringLiteral("Clientes"), QStringLiteral("IdCliente"), QString::number(idCliente),
        QStringLiteral("IVA_Tipo"), mMainTramvale::Sesion().EmpresaActual, mMainTramvale::SinCondicion,
        QString(), QString());
    return std::int32_t(platform::CLng(valor));
}

QDateTime hoy() {
    return QDateTime(platform::Clock::today(), QTime(0, 0));
}

}  // namespace

clsComprobantes::clsComprobantes() : Pasos(pasosDelSistema()) {
    Clear();
    ServirEventos();
    MultiProposito = mMainTramvale::LeerIniServidor(QStringLiteral("UtilizarFacturaMultiProposito"),
                                                    QStringLiteral("N")) == QLatin1String("S");
    ServirEventos();
}

void clsComprobantes::Clear() {
    NroInterno = 0;
    Tipo = 1;
    m_Letra = QStringLiteral("X");
    Boca = 0;
    Numero = 1;
    // One reading of the day: both dates the same one, also at midnight.
    Fecha = hoy();
    Vencimiento = Fecha;
    Observaciones.clear();
    Moneda = 1;
    IdCliente = 0;
    IdVendedor = 0;
    IdListaDePrecios = 0;
    IdFinanciacion = 0;
    ServirEventos();
    m_PorcentajeInteresIVA.reset();
    InteresMonto = Currency();
    InteresPorcentaje = Currency();
    DescuentoGeneral.clear();
    DescuentoPorc = Currency();
    DescuentoMonto = Currency();
    RecargoGeneral.clear();
    CondicionVenta = 0;
    TipoIVA = 0;
    m_AfectaStock = QStringLiteral("S");
    m_Anulada = QStringLiteral("N");
    m_items.assign(1, nullptr);
    ActualizarPrecioUltCompra = false;
}

Currency clsComprobantes::PorcentajeInteresIVA() {
    if (!m_PorcentajeInteresIVA) {
        const QString interes = fnGeneralesADO::GetOption(QStringLiteral("InteresIVA"), -1, -1);
        ServirEventos();
        m_PorcentajeInteresIVA = interes.isEmpty() ? Currency() : platform::CCur(interes);
    }
    return *m_PorcentajeInteresIVA;
}

// The company's letter by the customer's category, by the rule of each member: `porDefecto` for a
// category the rule does not list (the No Inscripto letter when none), and `monotributoDelNoInscripto` gives
// category 5 the Monotributo letter instead of the No Inscripto one.
static QString letraPorCategoria(std::int32_t idCliente, const std::optional<QString> &porDefecto,
                                 bool monotributoDelNoInscripto) {
    const QString letra = opcionLetra("EmpresaLetra");
    const QString noInscripto = opcionLetra("EmpresaLetraNoInscripto");
    const QString exento = opcionLetra("EmpresaLetraExento");
    const QString monotributo = opcionLetra("EmpresaLetraMonotributo");
    switch (categoriaCliente(idCliente)) {
        case 0:
            return letra;
        case 2:
            return exento;
        case 4:
            return monotributo;
        case 5:
            return monotributoDelNoInscripto ? monotributo : noInscripto;
        default:
            return porDefecto.value_or(noInscripto);
    }
}

void clsComprobantes::setLetra(const QString &vData) {
    ServirEventos();
    // Without the automatic letter the given one is taken; with it, an unlisted category keeps the
    // letter there was.
    m_Letra = LetraAutomatica ? letraPorCategoria(IdCliente, m_Letra, false) : vData;
    ServirEventos();
}

QString clsComprobantes::obtenerLetraAutomatica(std::int32_t m_lngIdCliente) {
    ServirEventos();
    m_Letra = letraPorCategoria(m_lngIdCliente, std::nullopt, true);
    ServirEventos();
    return m_Letra;
}

clsComprobantesItems *clsComprobantes::items(std::int32_t Index) const {
    if (Index < 0 || std::size_t(Index) >= m_items.size()) return nullptr;
    return m_items[std::size_t(Index)].get();
}

void clsComprobantes::setItems(std::int32_t Index, std::shared_ptr<clsComprobantesItems> vData) {
    if (Index < 0) return;
    if (std::size_t(Index) >= m_items.size()) m_items.resize(std::size_t(Index) + 1);
    m_items[std::size_t(Index)] = std::move(vData);
}

std::int32_t clsComprobantes::AddItem(std::int32_t IdProducto, std::int32_t IdCombinacion) {
    std::size_t indice = 0;
    if (m_items.empty() || m_items[0]) {
        indice = m_items.empty() ? 0 : m_items.size();
        if (indice > std::size_t(std::numeric_limits<std::int32_t>::max())) return -1;
        m_items.resize(indice + 1);
    }
    if (!m_items[indice]) m_items[indice] = std::make_shared<clsComprobantesItems>();
    m_items[indice]->IdProducto = IdProducto;
    m_items[indice]->IdCombinacion = IdCombinacion;
    return std::int32_t(indice);
}

std::int32_t clsComprobantes::Count() const {
    if (m_items.size() <= 1 && (m_items.empty() || !m_items[0])) return 0;
    return std::int32_t(m_items.size());
}

std::int32_t clsComprobantes::ObtenerVendedor(const QString &Tabla, std::int32_t NroInterno) {
    consultas::Consulta consulta(QStringLiteral("SELECT IdVendedor FROM ") + Tabla +
                                 QStringLiteral(" WHERE NroInterno = ") + consultas::numero(NroInterno));
    if (consulta.vacia()) return -1;
    const QVariant vendedor = consulta.valor(QStringLiteral("IdVendedor"));
    return vendedor.isNull() ? -1 : vendedor.toInt();
}

std::int32_t clsComprobantes::SaveComprobante(platform::db::Connection &db2,
                                              ArgumentosGrabacion &argumentos) {
    // Every option the save asks for comes from one read of its row.
    OpcionesLeidas opciones;
    GrabacionComprobante grabacion(*this, db2, argumentos);
    return grabacion.correr();
}
