#pragma once

#include "common/basFuncionesCompartidas.h"
#include "common/basVornCommonDecimales.h"
#include "common/mABM.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/ini/IniStore.h"
#include "platform/printer/ImpresorasGrabadas.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "printing/GruposImpresion.h"
#include "printing/clsImpresion.h"
#include "session/EstadoSesion.h"
#include "support/FamilyDatabase.h"
#include "support/NombrePropio.h"
#include "support/ProgramFolderScope.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <memory>

namespace impresiontest {

// The demo's invoices of company 1, branch 2 (point of sale 1).
constexpr int kEmpresa = 1, kSucursal = 2;
inline const QString kEpson = QStringLiteral("Epson LX-300");
inline const QString kHp = QStringLiteral("HP LaserJet");

inline QString campo(ContextoImpresion &ctx, const char *columna) {
    return basFuncionesCompartidas::NullDefault(ctx.comprobante.value(QLatin1String(columna)), QString());
}

inline QString formato(ContextoImpresion &ctx, const char *columna, const QString &mascara) {
    return platform::Format(ctx.comprobante.value(QLatin1String(columna)), mascara);
}

// A few keys of the demo layouts, printed the common way, so that the frame has something on the
// page: the letter, point of sale, number and dates at the top, the sale condition, and the total
// aligned on its right edge.
inline GruposImpresion gruposDePrueba() {
    GruposImpresion g;
    g[static_cast<int>(DisenoComprobante::GrupoCampos::Cabecera)] = [](ContextoImpresion &ctx) {
        ctx.motor.ImprimirCampo(QStringLiteral("LETRA_ETIQUETA"), campo(ctx, "Letra"), 2);
        ctx.motor.ImprimirCampo(QStringLiteral("BOCA_FACTURA"), formato(ctx, "Boca", QStringLiteral("0000")));
        ctx.motor.ImprimirCampo(QStringLiteral("NUMERO_FACTURA"),
                                formato(ctx, "Numero", QStringLiteral("00000000")));
        ctx.motor.ImprimirCampo(QStringLiteral("FECHA"), ctx.fechaEmision);
    };
    g[static_cast<int>(DisenoComprobante::GrupoCampos::TransporteYCondicion)] = [](ContextoImpresion &ctx) {
        ctx.motor.ImprimirCampo(QStringLiteral("CONDICIONVENTA"), campo(ctx, "NombreCondVenta"));
        ctx.motor.ImprimirCampo(QStringLiteral("ORDEN_COMPRA"), campo(ctx, "OCompra"));
    };
    g[static_cast<int>(DisenoComprobante::GrupoCampos::Totales)] = [](ContextoImpresion &ctx) {
        ctx.motor.ImprimirCampo(QStringLiteral("TOTALIMP"),
                                formato(ctx, "MontoComprobante", basVornCommon::FormatoGeneral()), 1);
    };
    return g;
}

// A run over the numbers `desde` to `hasta` of a letter at point of sale 0001 in the invoices'
// company and branch, as the print window asks for it.
inline ParametrosImpresion porRango(const QString &impresora, const QString &letra, int desde, int hasta) {
    ParametrosImpresion p;
    p.impresora = impresora;
    p.letra = letra;
    p.sucursal = QStringLiteral("0001");
    p.desdeNumero = platform::Format(desde, QStringLiteral("00000000"));
    p.hastaNumero = platform::Format(hasta, QStringLiteral("00000000"));
    p.cantidadCopias = QStringLiteral("1");
    p.filtroEmpresaSucursal = QStringLiteral(" Empresa = 1  AND Sucursal = 2 ");
    return p;
}

// A demo family database as ConexionPrincipal of a session in the invoices' company and branch,
// the program and server folder in a scratch place, scripted dialogs and recording printers
// (two installed, the HP the default). The demo database is built once and copied for each test.
class ImpresionTest : public ::testing::Test {
protected:
    static QString plantilla() {
        static testsupport::TempDir dir;
        static const QString ruta = [] {
            const QString r = dir.file(QStringLiteral("SS.mdb"));
            testsupport::createFamilyDatabase(r, true);
            return r;
        }();
        return ruta;
    }

    void SetUp() override {
        platform::ErrorState::clear();
        mMainTramvale::ReiniciarSesion();
        platform::Clock::setFixed(QDateTime(QDate(2026, 11, 25), QTime(10, 0)));
        const QString ss = programa.file(QStringLiteral("SS.mdb"));
        ASSERT_TRUE(QFile::copy(plantilla(), ss));
        conexion = std::make_shared<platform::db::Connection>();
        conexion->open(schema::jetConnectionText(ss));
        sesion.ConexionPrincipal = conexion;
        sesion.TipoBase = QStringLiteral("ACCESS");
        sesion.VersionBase = QStringLiteral("2000");
        sesion.RutaServidor = programa.path();
        sesion.EmpresaActual = kEmpresa;
        sesion.SucursalActual = kSucursal;
        sesion.ArmarFiltroEmpresaSucursal();
        basVornCommon::EstablecerDecimales(2, 2, 2, 2);
        // The activity log goes to log.cri of the server folder that Bases.ini names.
        platform::IniStore::write(programa.file(QStringLiteral("Bases.ini")), QStringLiteral("SERVIDOR"),
                                  QStringLiteral("RUTA_DB"), programa.path());
        schema::createTemporalTemplate(programa.file(QStringLiteral("Temporal.mdb")));
        QString actual = kHp;
        mABM::SeleccionarImpresora(actual);
    }
    void TearDown() override {
        mMainTramvale::ReiniciarSesion();
        if (!m_baseMySql.isEmpty())
            conexion->execute(QStringLiteral("DROP DATABASE IF EXISTS ") + m_baseMySql);
        platform::Clock::reset();
    }

    // The same session on a database of its own on the MySQL test server, with the demo data;
    // false (the test then skips) when TRAMVALE_TEST_DSN names no server.
    bool usarMySql() {
        const QString dsn = qEnvironmentVariable("TRAMVALE_TEST_DSN");
        if (dsn.isEmpty()) return false;
        m_baseMySql = testsupport::NombrePropio(QStringLiteral("imprt"));
        conexion = std::make_shared<platform::db::Connection>();
        conexion->open(QStringLiteral("DSN=") + dsn + QLatin1Char(';'));
        conexion->execute(QStringLiteral("DROP DATABASE IF EXISTS ") + m_baseMySql);
        conexion->execute(QStringLiteral("CREATE DATABASE ") + m_baseMySql +
                          QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"));
        conexion->execute(QStringLiteral("USE ") + m_baseMySql);
        schema::createFamilyDatabase(*conexion);
        demo::cargarDatosFamilia(*conexion);
        sesion.ConexionPrincipal = conexion;
        sesion.TipoBase = QStringLiteral("MYSQL");
        sesion.VersionBase = QStringLiteral("97");
        sesion.NombreDSN = dsn;
        return true;
    }

    void ejecutar(const QString &sql) { conexion->execute(sql); }
    QVariant consultar(const QString &sql) {
        platform::db::Recordset rs;
        rs.open(sql, *conexion);
        return rs.EOF_() ? QVariant() : rs.field(0).value();
    }
    int contar(const QString &sql) { return consultar(sql).toInt(); }
    // Entries of the activity log whose description begins with the text.
    int entradasDelLog(const QString &comienzo, const QString &accion = QStringLiteral("%")) {
        if (!QFile::exists(programa.file(QStringLiteral("log.cri")))) return 0;
        platform::db::Connection log;
        log.open(schema::jetConnectionText(programa.file(QStringLiteral("log.cri"))));
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT COUNT(*) FROM Log WHERE Description LIKE ") +
                    platform::db::SqlQuote::text(comienzo + QLatin1Char('%')) +
                    QStringLiteral(" AND [Action] LIKE ") + platform::db::SqlQuote::text(accion),
                log);
        return rs.field(0).value().toInt();
    }
    // The NroInterno of a demo invoice by its letter and number.
    int nroInterno(const QString &letra, int numero) {
        return consultar(
                   QStringLiteral(
                       "SELECT NroInterno FROM Facturas WHERE Tipo = 1 AND Letra = '%1' AND Numero = %2")
                       .arg(letra)
                       .arg(numero))
            .toInt();
    }

    testsupport::ProgramFolderScope programa;
    std::shared_ptr<platform::db::Connection> conexion;
    mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    platform::ScriptedDialogService dialogos;
    platform::printer::ImpresorasGrabadas impresoras{{kEpson, kHp}, kHp};

private:
    QString m_baseMySql;
};

}  // namespace impresiontest
