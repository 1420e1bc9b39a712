#pragma once

#include "generation/ValoresVentanaPrincipal.h"

namespace testsupport {

// Both destination rows in company 1, branch 2: invoices of letter A and of letter X at point of
// sale 1, up to 30 lines each, cash sale, the larger share in the first row.
inline void dosFilas(ValoresVentanaPrincipal &v) {
    v.chkUnComprobante = false;
    v.cboTipoDestino = {1, 1};
    v.cboDestinoEmp = {1, 1};
    v.cboDestinoSuc = {2, 2};
    v.ibxDestinoLetra = {QStringLiteral("A"), QStringLiteral("X")};
    v.ibxDestinoBoca = {QStringLiteral("1"), QStringLiteral("1")};
    v.ibxItemsPorCom = {QStringLiteral("30"), QStringLiteral("30")};
    v.cboMediodePago = {0, 0};
    v.cboDiferencia = {QStringLiteral(">"), QStringLiteral("<")};
}

// A batch over the orders numbered from `primerNumero` on, `cantidad` of them, one group each.
inline void lotePorNumeros(ValoresVentanaPrincipal &v, int primerNumero, int cantidad) {
    v.optUno = false;
    v.OptVarios = true;
    v.chkUnoDeCada = true;
    v.FiltroSeleccionGlobal = {"0",
                               "01/11/2026",
                               "30/11/2026",
                               QString::number(primerNumero),
                               QString::number(primerNumero + cantidad - 1),
                               "",
                               "-1",
                               ""};
}

}  // namespace testsupport
