// The maintenance of dispatch exits against the voucher lines: exits added or removed for one
// voucher, groups of exits rewritten to the lines' total, the dispatch text of lines rewritten and
// the exits of vouchers that lost their lines set to 0.
#include "accounts/ClaveNueva.h"
#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/basVornCommonCodigos.h"
#include "common/mMainTramvaleComprobantes.h"
#include "data/ConexionPrincipal.h"
#include "data/SentenciasEnUnidad.h"
#include "data/basFuncionesCompartidasADO.h"
#include "data/clsLog.h"
#include "dispatches/clsDespachos.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/HeldDialogs.h"
#include "platform/files/Paths.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/TextCodec.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"

#include <optional>

using consultas::Consulta;
using consultas::numero;
using platform::Currency;

namespace {

constexpr int ModuloDespachos = 61;
const QString ArchivoLogNumeros = QStringLiteral("Log-Tervosk-NumerosDespachos.txt");

void cederEventos() {
    platform::serveEvents();
}

std::int32_t entero(const QVariant &valor) {
    return static_cast<std::int32_t>(consultas::enteroDe(valor, QStringLiteral("0")));
}

// A line's dispatch: the numeric value of its Despacho text, 0 for none.
std::int32_t despachoDeLinea(const QVariant &despacho) {
    return static_cast<std::int32_t>(
        platform::Val(basFuncionesCompartidas::NullDefault(despacho, QStringLiteral("0"))));
}

// What a line of the voucher type takes out of its dispatch: sales and delivery notes their
// quantity, a credit note brings it back, the rest move nothing.
Currency cantidadEsperada(const QVariant &cantidad, long tipo) {
    if (!mMainTramvale::Sesion().ModulosActivos[ModuloDespachos]) return Currency();
    const Currency c = cantidad.isNull() ? Currency() : platform::CCur(cantidad);
    if (tipo == 11 || tipo == 1 || tipo == 2) return c;
    if (tipo == 3) return -c;
    return Currency();
}

platform::db::Connection &principal() {
    return data::ConexionPrincipalAbierta();
}

long ejecutar(const QString &sql) {
    platform::db::Connection &db = principal();
    return db.execute(SentenciasEnUnidad::ParaLaConexion(sql, db));
}

// The steps as one unit on ConexionPrincipal; its failure reaches the caller.
void enUnidad(const std::function<void()> &pasos) {
    if (SentenciasEnUnidad::Ejecutar(principal(), {[&] {
                                         pasos();
                                         return true;
                                     }}))
        return;
    throw platform::VbError(platform::ErrorState::number(), platform::ErrorState::description());
}

struct LineaFactura {
    std::int32_t Id = 0;
    std::int32_t IdProducto = 0;
    std::int32_t IdCombinacion = 0;
    QVariant Cantidad;
    std::int32_t Despacho = 0;
};

struct Factura {
    long Tipo = 0;
    QDateTime Fecha;
    std::vector<LineaFactura> lineas;
};

Factura leerFactura(std::int32_t IdFactura) {
    Factura f;
    {
        Consulta cabecera(QStringLiteral("SELECT Tipo, Fecha FROM Facturas WHERE NroInterno = ") +
                          numero(IdFactura));
        if (!cabecera.vacia()) {
            f.Tipo = entero(cabecera.valor(QStringLiteral("Tipo")));
            f.Fecha = platform::CDate(cabecera.valor(QStringLiteral("Fecha")));
        }
    }
    Consulta lineas(QStringLiteral("SELECT Id, IdProducto, IdCombinacion, Cantidad, Despacho FROM "
                                   "Facturas_Articulos WHERE NroInterno = ") +
                    numero(IdFactura) + QStringLiteral(" ORDER BY Id"));
    for (auto &rs = lineas.rs(); !lineas.vacia() && !rs.EOF_(); rs.moveNext())
        f.lineas.push_back(
            {entero(rs.value(QStringLiteral("Id"))), entero(rs.value(QStringLiteral("IdProducto"))),
             entero(rs.value(QStringLiteral("IdCombinacion"))), rs.value(QStringLiteral("Cantidad")),
             despachoDeLinea(rs.value(QStringLiteral("Despacho")))});
    return f;
}

struct Encabezado {
    QString Numero;
    QDateTime Fecha;
};

std::optional<Encabezado> leerEncabezado(std::int32_t IdDespacho) {
    Consulta e(QStringLiteral("SELECT Numero, Fecha FROM DespachosEncabezado WHERE IdDespacho = ") +
               numero(IdDespacho));
    if (e.vacia()) return std::nullopt;
    return Encabezado{basFuncionesCompartidas::NullDefault(e.valor(QStringLiteral("Numero")), QString()),
                      platform::CDate(e.valor(QStringLiteral("Fecha")))};
}

// One exit under a new id, retried on a duplicate within ClaveNueva's bound.
void insertarSalida(std::int32_t IdFactura, const Factura &f, const LineaFactura &l, const Encabezado &e) {
    const QString columnas = QStringLiteral(
        "IdDespachos, FechaEntrada, NumeroDespacho, IdProducto, IdCombinacion, IdFacturaSalida, "
        "FechaSalida, Cantidad, OnEdit");
    const QString valores =
        numero(l.Despacho) + QStringLiteral(", ") + consultas::fechaSql(e.Fecha) + QStringLiteral(", ") +
        platform::db::SqlQuote::text(e.Numero) + QStringLiteral(", ") + numero(l.IdProducto) +
        QStringLiteral(", ") + numero(l.IdCombinacion) + QStringLiteral(", ") + numero(IdFactura) +
        QStringLiteral(", ") + consultas::fechaSql(f.Fecha) + QStringLiteral(", ") +
        consultas::importeSql(cantidadEsperada(l.Cantidad, f.Tipo)) + QStringLiteral(", 'S'");
    enUnidad([&] {
        ClaveNueva::Insertar(
            QStringLiteral("DespachosSalidas"), QStringLiteral("IdDespachoSalida"), principal(),
            [&](std::int32_t clave) {
                if (clave == 0)
                    ejecutar(QStringLiteral("INSERT INTO DespachosSalidas (") + columnas +
                             QStringLiteral(") VALUES (") + valores + QStringLiteral(")"));
                else
                    ejecutar(QStringLiteral("INSERT INTO DespachosSalidas (IdDespachoSalida, ") + columnas +
                             QStringLiteral(") VALUES (") + numero(clave) + QStringLiteral(", ") + valores +
                             QStringLiteral(")"));
            });
    });
}

struct SalidaLeida {
    std::int32_t IdDespachoSalida, IdDespachos, IdProducto, IdCombinacion;
    Currency Cantidad;
};

std::vector<SalidaLeida> salidasDeFactura(std::int32_t IdFactura) {
    std::vector<SalidaLeida> salidas;
    Consulta c(QStringLiteral("SELECT IdDespachoSalida, IdDespachos, IdProducto, IdCombinacion, Cantidad "
                              "FROM DespachosSalidas WHERE IdFacturaSalida = ") +
               numero(IdFactura) + QStringLiteral(" ORDER BY IdDespachoSalida"));
    for (auto &rs = c.rs(); !c.vacia() && !rs.EOF_(); rs.moveNext())
        salidas.push_back({entero(rs.value(QStringLiteral("IdDespachoSalida"))),
                           entero(rs.value(QStringLiteral("IdDespachos"))),
                           entero(rs.value(QStringLiteral("IdProducto"))),
                           entero(rs.value(QStringLiteral("IdCombinacion"))),
                           consultas::monedaDe(rs.value(QStringLiteral("Cantidad")), QStringLiteral("0"))});
    return salidas;
}

// An exit no line of its dispatch explains: deleted when the voucher has no line of its
// product and combination; else it names its dispatch in the first such line when that line has
// none and the quantities agree.
void revisarHuerfana(Factura &f, const SalidaLeida &s) {
    for (const LineaFactura &l : f.lineas)
        if (l.Despacho == s.IdDespachos && l.IdProducto == s.IdProducto) return;
    for (LineaFactura &l : f.lineas) {
        if (l.IdProducto != s.IdProducto || l.IdCombinacion != s.IdCombinacion) continue;
        if (l.Despacho == 0 && s.Cantidad == cantidadEsperada(l.Cantidad, f.Tipo)) {
            enUnidad([&] {
                ejecutar(QStringLiteral("UPDATE Facturas_Articulos SET Despacho = ") +
                         platform::db::SqlQuote::text(QString::number(s.IdDespachos)) +
                         QStringLiteral(" WHERE Id = ") + numero(l.Id));
            });
            l.Despacho = s.IdDespachos;
        }
        return;
    }
    enUnidad([&] {
        ejecutar(QStringLiteral("DELETE FROM DespachosSalidas WHERE IdDespachoSalida = ") +
                 numero(s.IdDespachoSalida));
    });
}

}  // namespace

bool clsDespachos::ControlSalidaDespacho(std::int32_t IdFactura) {
    Factura f = leerFactura(IdFactura);
    std::map<std::int32_t, std::optional<Encabezado>> encabezados;
    const auto encabezado = [&](std::int32_t id) -> const std::optional<Encabezado> & {
        if (!encabezados.count(id)) encabezados[id] = id > 0 ? leerEncabezado(id) : std::nullopt;
        return encabezados[id];
    };
    bool conDespacho = false;
    bool sinAgregar = true;
    for (const LineaFactura &l : f.lineas) {
        const auto &e = encabezado(l.Despacho);
        if (!e) continue;
        conDespacho = true;
        const bool tiene =
            consultas::primerValor(
                QStringLiteral("SELECT IdDespachoSalida FROM DespachosSalidas WHERE IdDespachos = ") +
                numero(l.Despacho) + QStringLiteral(" AND IdProducto = ") + numero(l.IdProducto) +
                QStringLiteral(" AND IdFacturaSalida = ") + numero(IdFactura))
                .has_value();
        if (!tiene) {
            insertarSalida(IdFactura, f, l, *e);
            sinAgregar = false;
        }
        cederEventos();
    }
    if (!conDespacho) return true;
    for (const SalidaLeida &s : salidasDeFactura(IdFactura)) {
        revisarHuerfana(f, s);
        cederEventos();
    }
    return sinAgregar;
}

void clsDespachos::CorregirSalidasVsFacturas() {
    const mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    platform::db::Connection temporal;
    temporal.open(platform::db::jetConnectionText(sesion.RutaBaseTemporal, sesion.PasswordBase));
    for (const char *paso :
         {"DELETE FROM DespachosMal", "DROP TABLE DespachosMal",
          "CREATE TABLE DespachosMal (IdDespacho LONG, IdProducto LONG, IdFactura LONG)"}) {
        try {
            temporal.execute(QString::fromUtf8(paso));
        } catch (const platform::VbError &) {
            // a table that was not there, or is there already
        }
    }
    platform::ErrorState::clear();
    if (!sesion.ConexionSecundaria)
        throw platform::VbError(91, QStringLiteral("Variable de objeto no establecida"));
    platform::db::Connection &secundaria = *sesion.ConexionSecundaria;

    struct Grupo {
        QVariant IdDespachos, IdFactura, IdProducto;
        Currency Suma;
    };
    std::vector<Grupo> grupos;
    try {
        platform::db::Recordset rs;
        rs.open(
            SentenciasEnUnidad::ParaLaConexion(
                QStringLiteral("SELECT IdDespachos, IdFacturaSalida, IdProducto, Sum(Cantidad) AS Total FROM "
                               "DespachosSalidas GROUP BY IdDespachos, IdFacturaSalida, IdProducto"),
                secundaria),
            secundaria);
        for (; !rs.EOF_(); rs.moveNext())
            grupos.push_back({rs.field(0).value(), rs.field(1).value(), rs.field(2).value(),
                              consultas::monedaDe(rs.field(3).value(), QStringLiteral("0"))});
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();
        return;
    }
    for (const Grupo &g : grupos) {
        // Rows without a dispatch, voucher or product name nothing the lines could explain.
        if (g.IdDespachos.isNull() || g.IdFactura.isNull() || g.IdProducto.isNull()) continue;
        const QString donde = QStringLiteral(" WHERE IdDespachos = ") + numero(entero(g.IdDespachos)) +
                              QStringLiteral(" AND IdFacturaSalida = ") + numero(entero(g.IdFactura)) +
                              QStringLiteral(" AND IdProducto = ") + numero(entero(g.IdProducto));
        try {
            platform::db::Recordset lineas;
            lineas.open(
                SentenciasEnUnidad::ParaLaConexion(
                    QStringLiteral("SELECT Cantidad, Despacho FROM Facturas_Articulos WHERE NroInterno = ") +
                        numero(entero(g.IdFactura)) + QStringLiteral(" AND IdProducto = ") +
                        numero(entero(g.IdProducto)),
                    secundaria),
                secundaria);
            Currency totalLineas;
            for (; !lineas.EOF_(); lineas.moveNext())
                if (despachoDeLinea(lineas.field(1).value()) == entero(g.IdDespachos))
                    totalLineas += consultas::monedaDe(lineas.field(0).value(), QStringLiteral("0"));
            const Currency totalSalidas = g.Suma < Currency() ? -g.Suma : g.Suma;
            if (totalLineas <= Currency() || totalLineas == totalSalidas) continue;
            // Returns keep their sign; a group zeroed before takes the sign of its voucher type.
            bool devolucion = g.Suma < Currency();
            if (g.Suma == Currency()) {
                const auto tipo =
                    consultas::primerValor(QStringLiteral("SELECT Tipo FROM Facturas WHERE NroInterno = ") +
                                           numero(entero(g.IdFactura)));
                devolucion = tipo && entero(*tipo) == 3;
            }
            const auto primera =
                consultas::primerValor(QStringLiteral("SELECT IdDespachoSalida FROM DespachosSalidas") +
                                       donde + QStringLiteral(" ORDER BY IdDespachoSalida"));
            const std::int32_t id = primera ? entero(*primera) : -1;
            enUnidad([&] {
                ejecutar(QStringLiteral("UPDATE DespachosSalidas SET Cantidad = 0") + donde);
                ejecutar(QStringLiteral("UPDATE DespachosSalidas SET Cantidad = ") +
                         consultas::importeSql(devolucion ? -totalLineas : totalLineas) +
                         QStringLiteral(" WHERE IdDespachoSalida = ") + numero(id));
            });
            temporal.execute(
                QStringLiteral("INSERT INTO DespachosMal (IdDespacho, IdProducto, IdFactura) VALUES (") +
                numero(entero(g.IdDespachos)) + QStringLiteral(", ") + numero(entero(g.IdProducto)) +
                QStringLiteral(", ") + numero(entero(g.IdFactura)) + QStringLiteral(")"));
        } catch (const platform::VbError &) {
            platform::ErrorState::clear();  // this group stays as it was
        }
    }
}

bool clsDespachos::CorregirNumeroDespachoEnFacturasArticulos(std::int32_t NroInterno) {
    const mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    clsLog *log = sesion.LogActividad;
    if (log)
        log->AddLog(AccionLog::Edicion,
                    QStringLiteral("Inicio Correccion numero despacho en detalle de facturas articulos"));
    QStringList corregidas;
    try {
        const QString sql =
            NroInterno < 1
                ? QStringLiteral(
                      "SELECT s.IdDespachos, s.NumeroDespacho, s.IdFacturaSalida, s.IdProducto FROM "
                      "DespachosSalidas s INNER JOIN DespachosEncabezado e ON s.IdDespachos = "
                      "e.IdDespacho WHERE e.Empresa = ") +
                      numero(sesion.EmpresaActual) + QStringLiteral(" AND e.Sucursal = ") +
                      numero(sesion.SucursalActual) + QStringLiteral(" ORDER BY s.IdDespachoSalida")
                : QStringLiteral(
                      "SELECT IdDespachos, NumeroDespacho, IdFacturaSalida, IdProducto FROM "
                      "DespachosSalidas WHERE IdFacturaSalida = ") +
                      numero(NroInterno) + QStringLiteral(" ORDER BY IdDespachoSalida");
        struct Salida {
            std::int32_t despacho, factura, producto;
        };
        std::vector<Salida> salidas;
        {
            Consulta c(sql);
            for (auto &rs = c.rs(); !c.vacia() && !rs.EOF_(); rs.moveNext())
                salidas.push_back(
                    {entero(rs.field(0).value()), entero(rs.field(2).value()), entero(rs.field(3).value())});
        }
        for (const Salida &s : salidas) {
            try {
                const QString nuevo = ObtenerOrigenNroDespacho(s.despacho, s.producto, 0);
                if (nuevo.isEmpty() || s.factura < 1) continue;
                Consulta lineas(
                    QStringLiteral("SELECT Id, Detalle FROM Facturas_Articulos WHERE NroInterno = ") +
                    numero(s.factura) + QStringLiteral(" AND IdProducto = ") + numero(s.producto));
                if (lineas.vacia() || basFuncionesCompartidasADO::CantidadRegistros(lineas.rs()) != 1)
                    continue;
                const QString detalle =
                    basFuncionesCompartidas::NullDefault(lineas.valor(QStringLiteral("Detalle")), QString());
                const qsizetype abre = detalle.indexOf(QLatin1Char('['));
                const qsizetype cierra = detalle.indexOf(QLatin1Char(']'));
                if (abre < 0 || cierra < 0 || cierra <= abre) continue;
                const QString viejo = detalle.mid(abre + 1, cierra - abre - 1);
                if (viejo.isEmpty() || viejo == nuevo) continue;
                const QString corregido = detalle.left(abre + 1) + nuevo + detalle.mid(cierra);
                enUnidad([&] {
                    ejecutar(QStringLiteral("UPDATE Facturas_Articulos SET Detalle = ") +
                             platform::db::SqlQuote::text(corregido) + QStringLiteral(" WHERE Id = ") +
                             numero(entero(lineas.valor(QStringLiteral("Id")))));
                });
                corregidas << basVornCommon::TipoComprobanteTexto(
                                  static_cast<short>(mMainTramvale::TipoPorNroInterno(s.factura, false)),
                                  false) +
                                  QLatin1Char(' ') +
                                  basFuncionesCompartidasADO::TextoNumeroComprobante(s.factura, true, true,
                                                                                     true);
            } catch (const platform::VbError &) {
                platform::ErrorState::clear();  // this exit's line stays as it was
            }
        }
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();
    }
    // The log of the last run, written whole or not at all, in the family's text form (Windows-1252,
    // CR LF) that its Windows programs read; a log that cannot be written keeps the last one and
    // says why, the corrections stand.
    QString texto;
    for (const QString &linea : corregidas) texto += linea + QStringLiteral("\r\n");
    QString falla;
    if (!platform::Paths::replaceFile(
            platform::Paths::join(platform::Paths::programFolder(), ArchivoLogNumeros),
            platform::TextCodec::toWindows1252(texto), &falla))
        mMainTramvale::MsgBoxTraducido(falla, platform::MsgStyle::Exclamation);
    if (log)
        log->AddLog(AccionLog::Edicion,
                    QStringLiteral("Fin Correccion numero despacho en detalle de facturas articulos"));
    return false;
}

bool clsDespachos::ControlSalidaDespachoAnulados() {
    // One statement: an exit keeps its row, with nothing taken, once its voucher lost the product.
    enUnidad([] {
        ejecutar(
            QStringLiteral("UPDATE DespachosSalidas SET Cantidad = 0 WHERE NOT EXISTS (SELECT * FROM "
                           "Facturas_Articulos WHERE Facturas_Articulos.NroInterno = "
                           "DespachosSalidas.IdFacturaSalida AND Facturas_Articulos.IdProducto = "
                           "DespachosSalidas.IdProducto)"));
    });
    return true;
}
