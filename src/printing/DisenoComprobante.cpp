/*
 * Holds what is known about voucher layouts: which one a letter uses, which coordinates count as
 * placed, how many copies share a sheet, the sheet's size and the vertical space left for the
 * article lines. The measurements come from the layout tables in the database. The body
 * calculation joins those rows to a fixed catalogue of field keys, built once, which tells the
 * group of each field and the way it is positioned.
 */
#include "printing/DisenoComprobante.h"

#include "common/ConsultasComunes.h"
#include "platform/runtime/Conversions.h"
#include "session/EstadoSesion.h"

#include <algorithm>
#include <vector>

namespace DisenoComprobante {

// The match is exact and case-sensitive; any other letter, a lower-case one included, gives 0,
// which none of the known letters uses.
int DisenoPorLetra(const QString &letra) {
    if (letra == QLatin1String("A") || letra == QLatin1String("M")) return 26;
    if (letra == QLatin1String("B") || letra == QLatin1String("C")) return 30;
    if (letra == QLatin1String("X")) return 28;
    if (letra == QLatin1String("E")) return 60;
    return 0;
}

// Rejects only two exact points, the origin and kXNoUbicado with y 0. A row at kXNoUbicado with y
// 500 therefore still counts as placed here, though EsItemUbicado rejects it.
bool EsFilaUbicada(double x, double y) {
    return !(x == 0 && y == 0) && !(x == kXNoUbicado && y == 0);
}

// Stricter than EsFilaUbicada: kXNoUbicado in x rules the item out whatever its y. A zero in just
// one coordinate is still a valid place, such as x 0 with y 500.
bool EsItemUbicado(double x, double y) {
    return x != kXNoUbicado && !(x == 0 && y == 0);
}

// The result is the highest copy number among the layout's items, taken from the first row of the
// descending order, not a count of distinct copies: items on copies 1 and 3 give 3. The filter is
// joined in after AND, so it must be a complete SQL condition and not empty.
int CopiasPorHoja(int nroDiseno, const QString &filtroEmpresaSucursal) {
    consultas::Consulta c(QStringLiteral("SELECT CopiaCampo FROM ComprobantesItems WHERE NroInterno = ") +
                          consultas::numero(nroDiseno) + QStringLiteral(" AND ") + filtroEmpresaSucursal +
                          QStringLiteral(" GROUP BY CopiaCampo ORDER by CopiaCampo DESC"));
    if (c.vacia()) return kCopiasSinItems;
    const QVariant copia = c.valor(QStringLiteral("CopiaCampo"));
    // Items without a copy number are taken as a sheet with one copy.
    return copia.isNull() ? 1 : platform::CLng(copia);
}

// Looks the layout up under the session's current company and branch, where CopiasPorHoja and
// Cuerpo take that filter from the caller. A layout with no row gives a default TamanoHoja.
TamanoHoja LeerTamanoHoja(int nroDiseno) {
    const auto &s = mMainTramvale::Sesion();
    consultas::Consulta c(QStringLiteral("SELECT * FROM Comprobantes") +
                          QStringLiteral(" WHERE NroInterno = ") + consultas::numero(nroDiseno) +
                          QStringLiteral(" AND Empresa=") + consultas::numero(s.EmpresaActual) +
                          QStringLiteral(" AND Sucursal=") + consultas::numero(s.SucursalActual));
    if (c.vacia()) return {};
    return {
        static_cast<double>(consultas::enteroDe(c.valor(QStringLiteral("HojaAlto")), QStringLiteral("0"))),
        static_cast<double>(consultas::enteroDe(c.valor(QStringLiteral("HojaAncho")), QStringLiteral("0")))};
}

// Finds the vertical band for the article lines of one copy. With a sheet height of 16000, item
// fields at 5000 and 5200, totals at 3000 and 12000 and a footer field at 13000, arriba is 5200
// and abajo 12000; the total at 3000 lies above the items and is passed over.
CuerpoDiseno Cuerpo(int nroDiseno, const QString &filtroEmpresaSucursal, int copia, double alto) {
    consultas::Consulta c(
        QStringLiteral("SELECT Descripcion, X, Y FROM ComprobantesItems WHERE NroInterno = ") +
        consultas::numero(nroDiseno) + QStringLiteral(" AND ") + filtroEmpresaSucursal +
        QStringLiteral(" AND CopiaCampo = ") + consultas::numero(copia));
    // The query sets no order, so the positions are gathered first: the upper limit has to be
    // final before a field can be judged to lie below it.
    std::vector<std::pair<GrupoCampos, double>> ubicados;
    for (; !c.rs().EOF_(); c.rs().moveNext()) {
        const QString clave = c.valor(QStringLiteral("Descripcion")).toString();
        // Val takes the leading number of the text and gives 0 when there is none, so a row with
        // both coordinates null reads as the origin and is skipped as not placed.
        const double x = platform::Val(c.valor(QStringLiteral("X")).toString());
        const double y = platform::Val(c.valor(QStringLiteral("Y")).toString());
        if (!EsItemUbicado(x, y)) continue;
        for (const CampoComprobante &campo : CamposComprobante()) {
            // Keys must equal the catalogue's text exactly; a row whose key is not in the
            // catalogue adds no position. Either break below leaves only this search, and the next
            // row follows.
            if (campo.clave != clave) continue;
            // Pictures may cover the whole sheet; they bound nothing.
            if (campo.grupo == GrupoCampos::ImagenesYFacturaElectronica &&
                clave.contains(QLatin1String("IMAGEN")))
                break;
            ubicados.push_back({campo.grupo, y});
            break;
        }
    }
    CuerpoDiseno cuerpo;
    // The lowest of the item fields wins, so headings or fields set at slightly different heights
    // all stay above the limit.
    for (const auto &[grupo, y] : ubicados)
        if (grupo == GrupoCampos::Items) cuerpo.arriba = std::max(cuerpo.arriba, y);
    // The sheet height is the starting value and also the ceiling: it stays when no field lies
    // below the items, and a field placed beyond it changes nothing.
    cuerpo.abajo = alto;
    for (const auto &[grupo, y] : ubicados) {
        // Header, customer and transport fields never set the lower limit, even when a layout
        // places them under the items.
        const bool debajo = grupo == GrupoCampos::SumasItems || grupo == GrupoCampos::Totales ||
                            grupo == GrupoCampos::Pie || grupo == GrupoCampos::ImagenesYFacturaElectronica;
        // Strictly below: a field at the same height as the lowest item field does not close the
        // body to nothing.
        if (debajo && y > cuerpo.arriba) cuerpo.abajo = std::min(cuerpo.abajo, y);
    }
    return cuerpo;
}

namespace {

using G = GrupoCampos;
using M = ModoCampo;

// Numbers run from 1 to hasta inclusive without leading zeros, so "LINEA" with 29 gives LINEA1 to
// LINEA29.
void agregarNumeradas(std::vector<CampoComprobante> &campos, const char *raiz, int hasta, G grupo, M modo) {
    for (int i = 1; i <= hasta; ++i)
        campos.push_back({QString::fromLatin1(raiz) + QString::number(i), grupo, modo});
}

void agregar(std::vector<CampoComprobante> &campos, G grupo,
             std::initializer_list<std::pair<const char *, M>> lista) {
    for (const auto &[clave, modo] : lista) campos.push_back({QString::fromLatin1(clave), grupo, modo});
}

// Builds the list in the order of the calls, group by group. A new field needs an entry here with
// the exact key stored in Descripcion, or Cuerpo ignores its position; if a key were entered
// twice, Cuerpo would use the group of the first.
std::vector<CampoComprobante> armarCatalogo() {
    const M P = M::Posicionado, C = M::Crudo, C1 = M::CrudoCopia1;
    std::vector<CampoComprobante> c;
    agregar(c, G::ImagenesYFacturaElectronica,
            {{"IMAGEN", C},
             {"FACELECIMAGEN", C},
             {"CAE", P},
             {"CAE_VENCIMIENTO", P},
             {"CAE_MOTIVO", C},
             {"CAE_CODBARRAS", P},
             {"CAE_CODBARRAS_NUMERO", P},
             {"FACTELECLETRA", P},
             {"FACTELECNROCOMPROBANTE", P},
             {"FACTELECTIPO_COMPROBANTE", P}});
    agregarNumeradas(c, "FACTELEC_LINEA", 29, G::ImagenesYFacturaElectronica, P);
    agregar(c, G::Cabecera,
            {{"BOCA_FACTURA", P},
             {"NUMERO_FACTURA", P},
             {"SALDO_ACTUAL", P},
             {"LETRA_ETIQUETA", P},
             {"TIPO_COMPROBANTE", P},
             {"FECHA", P},
             {"NUMERO_COMPROBANTE", P},
             {"IVANOINSC_PORC", C1},
             {"FECHA_DIA", P},
             {"FECHA_MES", P},
             {"FECHA_ANO", P},
             {"VENCIMIENTO", P},
             {"VENCIMIENTO2", P}});
    agregarNumeradas(c, "CLIENTE_CAMPO_ADICIONAL", 10, G::Cliente, P);
    agregar(c, G::Cliente,
            {{"CODCLI", P},
             {"NOMCLI", P},
             {"CLIENTE_DOMICILIO_DEPOSITO", P},
             {"CLIENTE_HORARIO_DEPOSITO", P},
             {"CLIENTE_TELEFONO_DEPOSITO", P},
             {"CLIENTE_TELEFONO", P},
             {"CLIENTE_EMAIL", P},
             {"CLIENTE_WEB", P},
             {"VENDEDOR_CODIGO", P},
             {"VENDEDOR_NOMBRE", P},
             {"ANTERIOR", P},
             {"SIGUIENTE", P},
             {"DOMCLI", P},
             {"DOMICILIO_ENTREGA", C},
             {"LOCCLI", P},
             {"CLIENTE_PROVINCIA", P},
             {"IVACLI", P},
             {"CPCLI", P},
             {"INSCRIPTO", P},
             {"NOINSCRIPTO", P},
             {"CUITCLI", P}});
    agregar(c, G::TransporteYCondicion,
            {{"TRANSPORTISTA_NOMBRE", P},
             {"TRANSPORTISTA_DOMICILIO", P},
             {"TRANSPORTISTA_CUIT", P},
             {"TRANSPORTISTA_TELEFONO", P},
             {"ORDEN_COMPRA", P},
             {"REMITO", P},
             {"CONDICIONVENTA", P},
             {"CONTADO", P},
             {"CTACTE", P}});
    agregar(c, G::Items,
            {{"PRODUCTO", P},
             {"CANTIDAD", P},
             {"DESCRIPCION", P},
             {"BON", P},
             {"PRECIO", P},
             {"PRECIO_CON_BONIFICACION", P},
             {"IMPORTE", P}});
    // Kept apart from the Items group so that its position bounds the article lines from below
    // instead of pushing their upper limit down.
    agregar(c, G::SumasItems, {{"IVANOINSC", P}});
    agregar(c, G::Totales,
            {{"TOTAL_PERCEPCIONES", C1},
             {"SUBTOTAL1", P},
             {"SUBTOTAL2", P},
             {"TOTALIMP", P},
             {"SALDO_ANTERIOR", P},
             {"TOTAL_SEGUNDO_VENCIMIENTO", P},
             {"IMPVENCIMIENTO2", P},
             {"IVAINSC", P},
             {"IVAINSC_PORC", P},
             {"DESCUENTO_MONTO", P},
             {"DESCUENTO", P}});
    agregar(c, G::Pie, {{"SONPESOS1", P}, {"SONPESOS2", P}, {"NOMBRE_SUCURSAL", C1}});
    agregarNumeradas(c, "LINEA", 29, G::Pie, C);
    // The footer group is added in three steps so that the numbered lines fall between
    // NOMBRE_SUCURSAL and OBS.
    agregar(c, G::Pie, {{"OBS", P}, {"PAGO_FACIL", P}, {"PAGO_FACIL_NUMERO", P}, {"DESGLOSE_IVA", C}});
    return c;
}

}  // namespace

std::span<const CampoComprobante> CamposComprobante() {
    // Built on the first call and never changed afterwards, so the returned span stays valid for
    // the callers while the program runs.
    static const std::vector<CampoComprobante> campos = armarCatalogo();
    return campos;
}

}  // namespace DisenoComprobante
