#include "generation/PrecioConIvaLista.h"

#include "data/basFuncionesCompartidasValores.h"
#include "generation/SqlCorrida.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/ErrorState.h"

namespace PrecioConIvaLista {

void DosFilas(platform::db::Connection &principal, const QVariant &idLista, bool analisis,
              bool &precioConIva) {
    try {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT IvaIncluido FROM Listas_Precios WHERE IdLista = ") +
                    SqlCorrida::NumeroONulo(idLista),
                principal);
        if (!rs.EOF_())
            precioConIva = basFuncionesCompartidas::NullDefault(rs.field(0).value(), QStringLiteral("N")) ==
                           QLatin1String("S");
    } catch (const platform::VbError &error) {
        platform::ErrorState::set(error);
    }
    if (analisis) precioConIva = true;
}

}  // namespace PrecioConIvaLista
