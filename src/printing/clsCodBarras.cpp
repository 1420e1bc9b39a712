/*
 * Keeps the barcode layout in step with the options of the current company and branch. The
 * constructor reads the three switches, while the positions stay 0 until LoadConfigutation reads
 * them, so saving before loading or setting them stores "0;0" pairs. SaveConfigaration writes the
 * positions and Terminar the switches. GetValues is the common parser of the pairs that Par
 * writes.
 */
#include "printing/clsCodBarras.h"

#include "common/fnGeneralesADO.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"

#include <QStringList>

namespace {

QString Leer(const char *opcion) {
    // Company and branch are taken from the session at the moment of the call, here and in
    // Escribir; a switch of company during the object's life sends later writes to the new one.
    const auto &s = mMainTramvale::Sesion();
    return fnGeneralesADO::GetOption(QLatin1String(opcion), s.EmpresaActual, s.SucursalActual);
}

void Escribir(const char *opcion, const QString &valor) {
    int empresa = mMainTramvale::Sesion().EmpresaActual;
    int sucursal = mMainTramvale::Sesion().SucursalActual;
    fnGeneralesADO::SetOption(QLatin1String(opcion), valor, empresa, sucursal, false, true);
}

QString Par(int start, int lenght) {
    return QString::number(start) + QLatin1Char(';') + QString::number(lenght);
}

// The constructor compares with exactly "S", so any other stored text reads as false.
QString SiNo(bool valor) {
    return valor ? QStringLiteral("S") : QStringLiteral("N");
}

}  // namespace

clsCodBarras::clsCodBarras() {
    Custom = Leer("CodBarrasCustom") == QLatin1String("S");
    flag = Leer("CodBarrasFlag");
    UsarCantidades = Leer("UsarCantidades") == QLatin1String("S");
}

clsCodBarras::~clsCodBarras() {
    try {
        Terminar();
    } catch (const platform::VbError &e) {
        // An exception leaving a destructor would end the program, so a failed save is kept in the
        // error state instead.
        platform::ErrorState::set(e);
    } catch (...) {
        platform::ErrorState::set(5,
                                  QStringLiteral("No se pudo guardar la configuración del código de barras"));
    }
}

void clsCodBarras::Terminar() {
    if (m_terminado) return;
    // Set before the writes, so if one of them fails the destructor does not try again, and
    // switches changed after this call are not stored.
    m_terminado = true;
    Escribir("CodBarrasCustom", SiNo(Custom));
    Escribir("CodBarrasFlag", flag);
    Escribir("UsarCantidades", SiNo(UsarCantidades));
}

bool clsCodBarras::GetValues(const QString &texto, int &start, int &lenght) {
    if (!texto.contains(QLatin1Char(';'))) return false;
    const QStringList partes = texto.split(QLatin1Char(';'));
    if (partes.size() != 2) return true;
    bool ok = false;
    // toInt gives 0 on failure, so the number goes through a local and is copied when ok is set. "
    // 3 ;x" sets start to 3 and leaves lenght alone.
    const int s = partes[0].trimmed().toInt(&ok);
    if (ok) start = s;
    const int l = partes[1].trimmed().toInt(&ok);
    if (ok) lenght = l;
    return true;
}

int clsCodBarras::GetStart(const QString &texto) {
    // The zeros are the answer when the text has no usable pair; GetLenght works the same way.
    int start = 0, lenght = 0;
    GetValues(texto, start, lenght);
    return start;
}

int clsCodBarras::GetLenght(const QString &texto) {
    int start = 0, lenght = 0;
    GetValues(texto, start, lenght);
    return lenght;
}

void clsCodBarras::LoadConfigutation() {
    // A text without ";" leaves its pair of fields untouched, so whatever they held before
    // remains.
    GetValues(Leer("CodBarrasBandera"), FlagStart, FlagLenght);
    GetValues(Leer("CodBarrasProducto"), ProductStart, ProductLenght);
    GetValues(Leer("CodBarrasVerificador"), ValidationStart, ValidationLenght);
    GetValues(Leer("CodBarrasPrecioEnteros"), PrecioIntStart, PrecioIntLenght);
    GetValues(Leer("CodBarrasPrecioDecimales"), PrecioFloatStart, PrecioFloatLenght);
    GetValues(Leer("CodBarrasCantidades"), CantidadStart, CantidadLenght);
}

void clsCodBarras::SaveConfigaration() {
    Escribir("CodBarrasBandera", Par(FlagStart, FlagLenght));
    Escribir("CodBarrasProducto", Par(ProductStart, ProductLenght));
    Escribir("CodBarrasVerificador", Par(ValidationStart, ValidationLenght));
    Escribir("CodBarrasPrecioEnteros", Par(PrecioIntStart, PrecioIntLenght));
    Escribir("CodBarrasPrecioDecimales", Par(PrecioFloatStart, PrecioFloatLenght));
    // A quantity position of -1 is stored as 0, and the fields themselves change too, so the
    // object matches what was written.
    if (CantidadStart == -1) CantidadStart = 0;
    if (CantidadLenght == -1) CantidadLenght = 0;
    Escribir("CodBarrasCantidades", Par(CantidadStart, CantidadLenght));
}
