#pragma once

#include <QString>

// Four options of the generation kept per machine in VornLocal.ini [Opciones]: the product code
// of the duplicate mode, the name of the additional field that carries the origins' category, and
// two rules for letter-X vouchers.
struct ParametrosGenerales {
    static inline const QString ClaveCodProdUnSoloItem = QStringLiteral("CodProdUnSoloItem");
    static inline const QString ClaveComodin = QStringLiteral("PF_Comodin");
    static inline const QString ClaveAfectaGravamen = QStringLiteral("PF_AFECTA_GRAVAMEN");
    static inline const QString ClaveFactXIvaIncluido = QStringLiteral("PF_FACT_X_IVAINCLUIDO");

    QString CodProdUnSoloItem;
    QString Comodin;
    // The run skips the VAT of letter-X vouchers only on a stored "N"; any other value, a missing
    // key included, reads as on, so accepting the dialog never changes what the run does.
    bool AfectaGravamen = true;
    // Exactly "S" is on.
    bool FactXIvaIncluido = false;

    static ParametrosGenerales Leer();
    // Writes, in this order, the product code, "S" or "N" for the VAT rule, the field name and
    // "S" or "N" for the prices rule.
    void Guardar() const;
};
