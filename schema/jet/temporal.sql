-- The template of the per-user temporary database (Temporal.mdb). The run creates its own work tables
-- (Tramelo, IgualarNros, BuscarComprobantes, GrillaDespachos, ...) when it needs them, and the log
-- creates its Log table in log.cri, a copy of this template. The template only brings the two lists
-- of delivery notes in process of invoicing, which another program of the family fills.
CREATE TABLE RemitosVentaEnProcesoDeFacturacion (
    NroInterno LONG
)
;
CREATE TABLE RemitosCompraEnProcesoDeFacturacion (
    NroInterno LONG
)
;
