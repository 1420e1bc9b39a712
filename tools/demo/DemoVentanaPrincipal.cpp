// What the main window of the demo shows at its first start: the voucher field that gives the
// origins their category, with values on a few pending origins, and the options of the window as
// an office would have saved them.
#include "demo/DemoComprobantes.h"
#include "demo/DemoData.h"
#include "demo/DemoRows.h"
#include "platform/db/Connection.h"
#include "platform/ini/IniStore.h"
#include "platform/runtime/ErrorState.h"

#include <QDir>

namespace demo {

namespace {

constexpr int kCampoCategoria = 7;
constexpr long kErrorDeAccesoAArchivo = 75;

int nroInterno(platform::db::Connection &c, int tipo, int empresa, int sucursal, int numero) {
    const bool enFacturas = tipo == kRemito || tipo == kFactura;
    const platform::db::QueryResult r = c.driver().query(
        QStringLiteral(
            "SELECT NroInterno FROM %1 WHERE Tipo = %2 AND Empresa = %3 AND Sucursal = %4 AND Numero = %5")
            .arg(enFacturas ? QStringLiteral("Facturas") : QStringLiteral("Presupuestos"))
            .arg(tipo)
            .arg(empresa)
            .arg(sucursal)
            .arg(numero));
    return r.rows.front().front().toInt();
}

}  // namespace

void cargarVentanaPrincipal(platform::db::Connection &c) {
    insertar(c, "Comodines",
             {{"IdComodin", kCampoCategoria},
              {"Tabla", "COMPROBANTES"},
              {"Nombre", "COMO"},
              {"Obligatorio", "N"},
              {"PermiteModificar", "S"},
              {"Orden", 2},
              {"Empresa", 1}});
    // "/" makes two rows (A and X), "A" one row of the customer's letter, "X" an internal voucher,
    // "R/" an internal voucher with the surcharge.
    struct Categoria {
        int tipo, sucursal, numero;
        const char *valor;
    };
    const Categoria categorias[] = {
        {kRemito, 3, 1201, "/"}, {kRemito, 3, 1202, "A"}, {kPresupuesto, 2, 51, "X"}, {kPedido, 2, 101, "/"},
        {kPedido, 3, 301, "/"},  {kPedido, 3, 302, "/"},  {kPedido, 3, 311, "R/"}};
    for (const Categoria &k : categorias) {
        const bool enFacturas = k.tipo == kRemito || k.tipo == kFactura;
        insertar(c, "ComodinesValores",
                 {{"IdComodin", kCampoCategoria},
                  {"Tabla", "COMPROBANTES"},
                  {"IdCampo", nroInterno(c, k.tipo, 1, k.sucursal, k.numero)},
                  {"IdCampo2", enFacturas ? 1 : 0},
                  {"Valor", k.valor}});
    }
}

void configurarVentanaPrincipal(const QString &programa) {
    const QString archivo = QDir(programa).filePath(QStringLiteral("VornLocal.ini"));
    // The delivery notes of Santa Fe, invoiced as letter A in Rosario; no grouping by code, which the
    // file database refuses.
    const std::pair<const char *, const char *> opciones[] = {
        {"PF_Empresa", "1"},
        {"PF_Sucursal", "3"},
        {"PF_TipoComproprobante", "11"},
        {"PF_Agrupar", "0"},
        {"PF_Comodin", "COMO"},
        {"PF_Vendodor", "1"},
        {"PF_UnComp", "S"},
        {"PF_DestTipo0", "0"},
        {"PF_DestEmp0", "1"},
        {"PF_DestSuc0", "2"},
        {"PF_DestLetra0", "A"},
        {"PF_DestBoca0", "1"},
        {"PF_ItemsxComp0", "20"},
        {"PF_MedioPago0", "1"},
        {"PF_DestTipo1", "1"},
        {"PF_DestEmp1", "1"},
        {"PF_DestSuc1", "2"},
        {"PF_DestLetra1", "X"},
        {"PF_DestBoca1", "1"},
        {"PF_ItemsxComp1", "20"},
        {"PF_MedioPago1", "1"},
        {"PF_FiltroEstado", "1"},
        {"PF_LETRA_AUTOMATICA", "S"},
        {"PF_GENERA_DUPLICA", "GENERA"},
        // The surcharge of the category "R/".
        {"PF_Recargo", "10"},
        // The generated vouchers of every demo letter are printed to PDF files in the folder
        // Comprobantes of the program folder, "<letra>-<boca>-<número>.pdf": no printer needed.
        {"PC_Impresora_A", "PDF"},
        {"PC_Impresora_CantidadA", "1"},
        {"PC_Impresora_B", "PDF"},
        {"PC_Impresora_CantidadB", "1"},
        {"PC_Impresora_E", "PDF"},
        {"PC_Impresora_CantidadE", "1"},
        {"PC_Impresora_M", "PDF"},
        {"PC_Impresora_CantidadM", "1"},
        {"PC_Impresora_X", "PDF"},
        {"PC_Impresora_CantidadX", "1"}};
    QString falla;
    for (const auto &[clave, valor] : opciones)
        if (!platform::IniStore::write(archivo, QStringLiteral("Opciones"), QString::fromLatin1(clave),
                                       QString::fromLatin1(valor), &falla))
            throw platform::VbError(kErrorDeAccesoAArchivo, falla);
}

}  // namespace demo
