#pragma once

#include "platform/runtime/Currency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class clsOpciones;

// The one way the system runs a data-changing statement on the family database, its
// transactions, and the inserts that take a new id.
class clsObjetoDB {
public:
    clsObjetoDB();
    ~clsObjetoDB();
    clsObjetoDB(const clsObjetoDB &) = delete;
    clsObjetoDB &operator=(const clsObjetoDB &) = delete;

    // Runs a statement on ConexionPrincipal after rewriting its quoted date comparisons and
    // translating it for MySQL; Cadena is left holding the rewritten text. Never throws. On
    // failure: with MostrarMensajeError the description is shown (which clears the error state),
    // otherwise the error state keeps the failure's number and description.
    bool Execute(QString &Cadena, bool MostrarMensajeError);
    bool Execute(const QString &Cadena, bool MostrarMensajeError);
    // The two numbers the system takes as a duplicate key.
    static bool ErrorClaveDuplicada(long ErrorNumero);

    // The inserts under a new id return the key written, or 0 when no row was written; the error
    // state then holds the last failure (the detail of a dispatch shows it instead).
    int CrearClienteProveedor(int &IdCliente, QString &Numero, QString &Tipo, const QString &Nombre,
                              int IVA_Tipo);
    int CrearSuceso(int IdCliente, const QString &Tipo, const QString &Asunto, int idEstado,
                    const QString &Vencimiento);
    int CrearCobroPago(int Tipo);
    int CrearLiquidacionTarjeta();
    int CrearServicioTenicoDiagnostico();

    // With a data source "BEGIN", "COMMIT" and "ROLLBACK" go to the server as statements;
    // otherwise the connection's own transaction. Failures reach the caller.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();

    int CrearTurno(int IdUsuario, QString &Tipo, const QDateTime &Fecha, int NroCaja, QString &Observaciones);
    int CrearDespacho(const QDateTime &Fecha, const QString &Numero, int Empresa, int Sucursal, int Origen,
                      int Aduana, const QString &Automatico);
    // Retries a duplicate like the others; a failure it cannot overcome is shown.
    int CrearDespachoDetalle(int IdDespachoEncabezado, int IdProducto, int IdCombinacion,
                             platform::Currency Costo, int MonedaCosto, platform::Currency Venta,
                             int MonedaVenta, platform::Currency Cantidad, int OrigenProducto);
    // Exit placeholders under consecutive keys, in one insert; the first key, 0 on a failure.
    int CrearDespachoSalida(int Cantidad = 1);
    // Exits written whole under consecutive keys, in one insert: the columns after the key, and
    // each exit's values in their order; the first key, 0 on a failure.
    int CrearDespachoSalidas(const QString &Columnas, const QStringList &Filas);

    // Attempts of one insert: the first key and fresh ones after duplicates. Eight copies that
    // insert into one table without pause take each other's keys about every other attempt; the
    // growing pause spreads them, and twenty attempts leave a call that loses them all unheard of.
    static constexpr int IntentosPorClaveDuplicada = 20;

private:
    enum class ClaveNueva { Proxima, Siguiente };
    struct Insercion {
        std::function<int()> proponer;
        ClaveNueva nueva = ClaveNueva::Proxima;
        std::function<QString(int clave)> sentencia;
        std::function<void()> antesDeReintentar;
        bool mostrarFallo = false;
    };
    int InsertarConNuevoId(const Insercion &insercion);
    bool IntentarInsercion(const Insercion &insercion, int intento, int &clave);

    // The options read afresh by each cash or bank movement.
    std::unique_ptr<clsOpciones> m_opciones;
};

// The shared instance, made on first use.
clsObjetoDB &ObjetoDB();
