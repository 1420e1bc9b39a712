#pragma once

#include "common/SesionDeCopia.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/runtime/Conversions.h"
#include "session/EstadoSesion.h"
#include "support/CopiasSimultaneas.h"

#include <QString>
#include <memory>
#include <set>
#include <vector>

namespace cuentastest {

// One copy of the program inside the disabled test that CopiasSobreLaBase::correrCopias starts: the
// session of the connection text in the environment variable, its number, and nobody told or asked
// anything (a question throws in the scripted service; a message fails the copy when it ends).
class CopiaDePrueba {
public:
    explicit CopiaDePrueba(const char *variable)
        : conexion(consultastest::abrirSesionDeCopiaDelEntorno(variable)),
          proceso(testsupport::numeroDeCopia()) {}
    ~CopiaDePrueba() {
        EXPECT_TRUE(dialogos.shown().empty());
        mMainTramvale::ReiniciarSesion();
    }
    CopiaDePrueba(const CopiaDePrueba &) = delete;
    CopiaDePrueba &operator=(const CopiaDePrueba &) = delete;

    platform::ScriptedDialogService dialogos;
    std::shared_ptr<platform::db::Connection> conexion;
    const int proceso;
};

// A fixture of both databases whose tests start copies of the test binary on the test's database.
template <class Fixture>
class CopiasSobreLaBase : public Fixture {
protected:
    // Runs `copias` copies of the disabled test `prueba` at once, the database's connection text in
    // `variable`; every copy must end well.
    void correrCopias(const char *prueba, int copias, const char *variable) {
        const std::vector<int> salidas = testsupport::correrCopiasAlMismoTiempo(
            QString::fromLatin1(prueba), copias,
            {{QString::fromLatin1(variable),
              consultastest::textoConexionDeLaPrueba(this->GetParam(), this->baseMySql.get(), this->dir)}});
        EXPECT_EQ(salidas, std::vector<int>(copias, 0));
    }

    // The rows `consulta` reads (a key, the copy's reference, an amount) are `filas`, each key and
    // each reference once, every amount the reference's (reference % 1000 + 1). Answers the keys.
    std::set<long long> comprobarFilas(const QString &consulta, int filas, const char *tabla) {
        platform::db::Recordset rs;
        rs.open(consulta, *this->conexion);
        std::set<long long> claves, referencias;
        for (; !rs.EOF_(); rs.moveNext()) {
            claves.insert(rs.field(0).value().toLongLong());
            const std::int32_t referencia = rs.field(1).value().toInt();
            referencias.insert(referencia);
            EXPECT_EQ(platform::CCur(rs.field(2).value()), platform::Currency(referencia % 1000 + 1))
                << tabla << " " << referencia;
        }
        EXPECT_EQ(rs.recordCount(), filas) << tabla;
        EXPECT_EQ(claves.size(), size_t(filas)) << tabla << ": a key given twice";
        EXPECT_EQ(referencias.size(), size_t(filas)) << tabla;
        return claves;
    }
};

}  // namespace cuentastest
