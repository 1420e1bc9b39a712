// Customs dispatches of the imported tools of Ferretería Los Andes, and the gross-income-tax
// perception of both companies: the provinces where they act as agents, the rate rolls of Buenos
// Aires for two customers and the customers' links to the provinces.
#include "demo/DemoCatalog.h"
#include "demo/DemoData.h"
#include "demo/DemoRows.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace demo {

namespace {

constexpr int kMartillo = 7, kLlave = 9;
constexpr int kProvinciaBsAs = 1, kCiudadBsAs = 2, kSantaFe = 4;

QDateTime dia(int anio, int mes, int diaDelMes) {
    return QDateTime(QDate(anio, mes, diaDelMes), QTime(0, 0));
}

void encabezado(platform::db::Connection &c, int id, const char *numero, const QDateTime &fecha, int origen,
                int empresa, int sucursal) {
    insertar(c, "DespachosEncabezado",
             {{"IdDespacho", id},
              {"Numero", numero},
              {"Fecha", fecha},
              {"Origen", origen},
              {"Aduana", 1},
              {"Empresa", empresa},
              {"Sucursal", sucursal},
              {"Obs", ""},
              {"FechaALTA", fecha},
              {"Automatico", "N"}});
}

void detalle(platform::db::Connection &c, int id, int despacho, int producto, int cantidad, int origen) {
    const Producto &p = demo::producto(producto);
    insertar(c, "DespachosDetalle",
             {{"IdDespachoDetalle", id},
              {"IdDespachoEncabezado", despacho},
              {"IdProducto", producto},
              {"IdCombinacion", 0},
              {"Costo", importe(p.costoCentavos)},
              {"MonedaCosto", 1},
              {"Venta", importe(p.precioCentavos)},
              {"MonedaVenta", 1},
              {"Cantidad", importe(cantidad * 100LL)},
              {"OrigenProducto", origen}});
}

// The hammer and the adjustable wrench enter in dispatches of Mendoza Centro of different dates,
// so that the pending order of 4 hammers takes the 3 left in the older one and 1 of the newer;
// San Rafael has one dispatch of its own.
void cargarDespachos(platform::db::Connection &c) {
    c.execute(QStringLiteral("UPDATE Productos SET ManejaDespachos = 'S' WHERE IdProducto IN (7, 9)"));
    const char *const origenes[] = {"China", "Brasil", "Alemania"};
    for (int i = 0; i < 3; ++i)
        insertar(c, "xEstados", {{"Tabla", "Despachos_Origen"}, {"Estado", i + 1}, {"Valor", origenes[i]}});
    encabezado(c, 1, "25001IC04010253M", dia(2026, 6, 12), 1, 4, 5);
    encabezado(c, 2, "25001IC04018842P", dia(2026, 9, 3), 3, 4, 5);
    encabezado(c, 3, "25001IC04021177R", dia(2026, 7, 20), 1, 4, 6);
    detalle(c, 1, 1, kMartillo, 3, 1);
    detalle(c, 2, 1, kLlave, 4, 1);
    detalle(c, 3, 2, kMartillo, 20, 3);
    detalle(c, 4, 2, kLlave, 10, 3);
    detalle(c, 5, 3, kMartillo, 10, 1);
    detalle(c, 6, 3, kLlave, 5, 1);
}

void agente(platform::db::Connection &c, int empresa, int provincia, int minimoPesos,
            int porcentajeCentesimos) {
    insertar(c, "ParametrosIIBB",
             {{"Empresa", empresa},
              {"IdProv", provincia},
              {"Activa", "S"},
              {"ProvPadronExcel", 2},
              {"Percepcion_Min", importe(minimoPesos * 100LL)},
              {"Percepcion_Default", importe(porcentajeCentesimos)},
              {"Retencion_Min", importe(minimoPesos * 100LL)},
              {"Retencion_Default", importe(porcentajeCentesimos)}});
}

void padron(platform::db::Connection &c, const char *distrito, const Cliente &k, int percepcionCentesimos,
            int retencionCentesimos, const char *regimen, const char *convenio) {
    insertar(c, "TablaRetencionIIBB_PciaBsAs",
             {{"Distrito", distrito},
              {"CUIT", cuit(QString::fromLatin1(k.cuit)).remove('-')},
              {"Porc_Percepcion", importe(percepcionCentesimos)},
              {"Porc_Retencion", importe(retencionCentesimos)},
              {"Regimen", regimen},
              {"Convenio", convenio}});
}

void enlace(platform::db::Connection &c, int cliente, int provincia, int retencion) {
    insertar(c, "ClientesProvIIBB",
             {{"IdCliente", cliente}, {"idProv", provincia}, {"IdRetencion", retencion}, {"Afecta", "S"}});
}

// Both companies perceive in the province of Buenos Aires above $ 10.000, the hardware store also
// in the city. The winery (customer 7) is in the province's rolls and, under convenio
// multilateral, in the city's; the grocer (customer 1) is in no roll and pays the default, plus a
// flat withholding code of Santa Fe.
void cargarPercepciones(platform::db::Connection &c) {
    c.execute(QStringLiteral("UPDATE Provincias SET Letra = 'P'"));
    c.execute(QStringLiteral("UPDATE Provincias SET Letra = 'B' WHERE Codigo = 1"));
    c.execute(QStringLiteral("UPDATE Provincias SET Letra = 'C' WHERE Codigo = 2"));
    c.execute(QStringLiteral(
        "UPDATE Opciones SET RetIIBB_BA_Percepcion_Default = '3', RetIIBB_BA_Retencion_Default = "
        "'1,75', RetIIBB_CABA_Percepcion_Default = '2', RetIIBB_CABA_Retencion_Default = '2', "
        "RetIIBB_BA_Percepcion_Min = '10000'"));
    agente(c, 1, kProvinciaBsAs, 10000, 300);
    agente(c, 4, kProvinciaBsAs, 10000, 300);
    agente(c, 4, kCiudadBsAs, 0, 200);
    const Cliente &bodega = cliente(7);
    padron(c, "PCIA.BS.AS", bodega, 250, 0, "B", "D");
    padron(c, "PCIA.BS.AS", bodega, 0, 175, "O", "D");
    padron(c, "CAPITAL", bodega, 150, 200, "C", "M");
    enlace(c, 7, kProvinciaBsAs, 0);
    enlace(c, 7, kCiudadBsAs, 0);
    enlace(c, 1, kProvinciaBsAs, 0);
    insertar(c, "RetencionesIIBB",
             {{"IdRetencion", 1},
              {"Nombre", "Percepción Santa Fe"},
              {"Porcentaje", importe(150)},
              {"IdProv", kSantaFe},
              {"PorRubro", "N"},
              {"Empresa", 1},
              {"Sucursal", 2}});
    enlace(c, 1, kSantaFe, 1);
    // The hardware store's code by category: tools 2 %, bolts and screws 1 %.
    insertar(c, "RetencionesIIBB",
             {{"IdRetencion", 2},
              {"Nombre", "Percepción por rubro"},
              {"Porcentaje", importe(0)},
              {"IdProv", kCiudadBsAs},
              {"PorRubro", "S"},
              {"Empresa", 4},
              {"Sucursal", 5}});
    insertar(c, "RetencionesIIBB_Rubros",
             {{"IdRetencion", 2}, {"IdRubro", 3}, {"IdSubRubro", 0}, {"Porcentaje", importe(200)}});
    insertar(c, "RetencionesIIBB_Rubros",
             {{"IdRetencion", 2}, {"IdRubro", 4}, {"IdSubRubro", 0}, {"Porcentaje", importe(100)}});
}

}  // namespace

void cargarDespachosYPercepciones(platform::db::Connection &connection) {
    cargarDespachos(connection);
    cargarPercepciones(connection);
}

}  // namespace demo
