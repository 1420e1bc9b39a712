#pragma once

#include <QString>

namespace platform::db {
class Connection;
}

// The demo installation: believable data for two Argentine companies, the same on every run, so
// that tests and the demo start from known rows.
namespace demo {

// Fills the family tables of an empty family database (created from schema/) with the demo data.
void cargarDatosFamilia(platform::db::Connection &connection);
// Fills the translation tables of an empty IDIOMAS database.
void cargarIdiomas(platform::db::Connection &connection);
// The price lists that follow each company's main list, and those priced as cost plus a margin.
void cargarListasEnlazadas(platform::db::Connection &connection);
// The origins (pedidos and presupuestos in Presupuestos, remitos in Facturas), mostly pending,
// and a delivery note and invoice made from a processed order, with lines and counters.
void cargarComprobantes(platform::db::Connection &connection);
// Imported tools whose stock is kept by customs dispatch, and the gross-income-tax agents, rate rolls
// and customer links that the perception of sale vouchers reads.
void cargarDespachosYPercepciones(platform::db::Connection &connection);
// The current-account instalments of the invoices to print, after the vouchers.
void cargarCuotas(platform::db::Connection &connection);
// The opening balances of the customer and supplier accounts and of each branch's cash register.
void cargarCuentas(platform::db::Connection &connection);
// The print layouts of the voucher letters, in every branch.
void cargarDisenos(platform::db::Connection &connection);
// The rows the selection controls offer: activities, zones, brands, voucher categories, product
// sub-groups, bank operations and additional fields with values.
void cargarSelectores(platform::db::Connection &connection);
// The purchases and sales of November 2026 that the billing analysis of Casa Central sums.
void cargarAnalisis(platform::db::Connection &connection);
// The server folder's options of the selection controls (Vorn.ini).
void configurarSelectores(const QString &servidor);

// A supplier with an income-tax regime and scale, two payment orders of one month to it and the
// withholdings made on them.
void cargarRetenciones(platform::db::Connection &connection);

// The main window's rows: the voucher field that carries the origins' category, with values.
void cargarVentanaPrincipal(platform::db::Connection &connection);
// The main window's saved options of the demo machine (VornLocal.ini in the program folder).
void configurarVentanaPrincipal(const QString &programa);

// The report files of the two withholding certificates, RetenIIBB.Rpt and RetenImp.Rpt.
void escribirInformes(const QString &programa);

// The files installed with the program, which it puts in a program folder that lacks them: the
// template Temporal.mdb, IDIOMAS.MDB with its translations and the certificates' report files.
// Made in `carpeta` at build time, for the package; files there are made anew.
void crearArchivosInstalados(const QString &carpeta);

// Creates <carpeta>/programa (Bases.ini and the demo machine's VornLocal.ini; the program adds its
// installed files at start) and <carpeta>/servidor (SS.mdb with the demo data). With an ODBC data source the
// family database is that source's database instead (it must hold no family tables yet), Bases.ini names it
// and the server folder gets the CP.mdb that MySQL mode copies at start-up. Existing files or tables are an
// error: an installation is never overwritten.
void crearInstalacion(const QString &carpeta, const QString &dsn = {});
// The same installation made in a program folder itself, its server folder being `servidor` in it:
// the demo of an installed program, whose program folder is fixed.
void crearInstalacionEnPrograma(const QString &programa);

}  // namespace demo
