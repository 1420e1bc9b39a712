#pragma once

#include <QString>
#include <cstdint>

// The digits of the electronic-invoice barcode: issuer CUIT (11), voucher type code (2), point of
// sale (4), CAE (14), CAE expiry as yyyymmdd (8) and a check digit.
namespace CodigoBarrasCAE {

// Whether the CAE column holds one of the marks of an invoice still waiting for its code ("FACTELEC"
// while it waits for the authorising program, "ESPERA"), blanks around it aside.
bool EsperaCAE(const QString &cae);
// Whether the CAE column holds an authorisation code: 14 digits.
bool TieneCAE(const QString &cae);

// The voucher type code by Tipo (1 invoice, 2 debit note, 3 credit note) and letter: "C" 11/12/13,
// "E" 19/20/21, "M" 51/52/53, any other letter of "AME" 1/2/3, of "BCT" 6/7/8; 0 otherwise.
int CodigoTipoComprobante(int tipo, const QString &letra);

// Three times the digits at odd positions plus those at even positions, completed to a multiple of
// 10; a character that is not a digit counts 0.
QString ObtenerDigitoVerificadorModulo10(const QString &digitos);

// The 40 digits of the voucher; empty after a message naming what is missing or wrong (the voucher
// or its customer, the CAE, its expiry, the point of sale, the issuer CUIT).
QString ObtenerCodigoBarras(std::int32_t nroInterno);

}  // namespace CodigoBarrasCAE
