#pragma once

#include <QString>

// The printer and the copies with which the vouchers of a letter are printed on this machine:
// keys of VornLocal.ini [Opciones], the letter in capitals appended to the name.
namespace ImpresorasPorLetra {

inline QString ClaveImpresora(const QString &letra) {
    return QStringLiteral("PC_Impresora_") + letra;
}

inline QString ClaveCantidad(const QString &letra) {
    return QStringLiteral("PC_Impresora_Cantidad") + letra;
}

// The folder where the "PDF" printer writes one file per voucher, "<letra>-<boca>-<número>.pdf":
// a path, or a folder name taken in the program folder.
inline const QString kClaveCarpetaPdf = QStringLiteral("PC_CarpetaPDF");
inline const QString kCarpetaPdfPredeterminada = QStringLiteral("Comprobantes");

}  // namespace ImpresorasPorLetra
