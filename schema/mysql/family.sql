-- The family database in MySQL (MariaDB) form: the tables, columns and indexes of
-- schema/jet/family.sql, which leads. InnoDB, utf8mb4 with a case-insensitive collation, money as
-- DECIMAL(19,4). NroInterno of the voucher headers is assigned by the server in MySQL mode.
-- Each statement is ended by a line holding only a semicolon.

-- Companies and branches: a company has Referencia 0, a branch has its company's CodEmpresa.
CREATE TABLE Empresas (
    CodEmpresa INT NOT NULL,
    Nombre VARCHAR(100),
    Referencia INT,
    CONSTRAINT pk_Empresas PRIMARY KEY (CodEmpresa)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
-- One row per company and branch, one text column per option ("S" = yes).
CREATE TABLE Opciones (
    Empresa INT NOT NULL,
    Sucursal INT NOT NULL,
    RazonSocial VARCHAR(255),
    CUIT VARCHAR(255),
    Domicilio VARCHAR(255),
    Localidad VARCHAR(255),
    Provincia VARCHAR(255),
    MonedaDefault VARCHAR(255),
    MonedaCorriente VARCHAR(255),
    Decimales VARCHAR(255),
    DecimalesCantidad VARCHAR(255),
    DecimalesPrecio VARCHAR(255),
    DecimalesUnidades VARCHAR(255),
    EmpresaLetra VARCHAR(255),
    EmpresaLetraNoInscripto VARCHAR(255),
    EmpresaLetraExento VARCHAR(255),
    EmpresaLetraMonotributo VARCHAR(255),
    EmpresaNumero VARCHAR(255),
    CalculaIVA VARCHAR(255),
    InteresIVA VARCHAR(255),
    RecalcularSiempreMontoComprobante VARCHAR(255),
    EsAgenteDeRetencionDeIIBB VARCHAR(255),
    EsAgenteDeRetencionDeIIBB_PciaBsAs VARCHAR(255),
    RetIIBB_BA_Percepcion_Default VARCHAR(255),
    RetIIBB_BA_Percepcion_Min VARCHAR(255),
    RetIIBB_BA_Retencion_Default VARCHAR(255),
    RetIIBB_CABA_Percepcion_Default VARCHAR(255),
    RetIIBB_CABA_Retencion_Default VARCHAR(255),
    LetraRemitoAutomatico VARCHAR(255),
    LimiteCajas VARCHAR(255),
    FactImprimirSoloDescripcion VARCHAR(255),
    ProductosCombinaciones VARCHAR(255),
    EnviarTarjetaACaja VARCHAR(255),
    LeyendaOpcionalLotes VARCHAR(255),
    NroSerieEmpSuc VARCHAR(255),
    ControlaOrigenAduanadelosProductos VARCHAR(255),
    CostoCalculadoPor VARCHAR(255),
    GenerarAsientosPorPeriodo VARCHAR(255),
    CodBarrasBandera VARCHAR(50),
    CodBarrasProducto VARCHAR(50),
    CodBarrasVerificador VARCHAR(50),
    CodBarrasPrecioEnteros VARCHAR(50),
    CodBarrasPrecioDecimales VARCHAR(50),
    CodBarrasCantidades VARCHAR(50),
    CodBarrasCustom VARCHAR(50),
    CodBarrasFlag VARCHAR(50),
    UsarCantidades VARCHAR(50),
    CONSTRAINT pk_Opciones PRIMARY KEY (Empresa, Sucursal)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE Log (
    ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    UserName VARCHAR(255),
    `Action` VARCHAR(255),
    ActionDateTime DATETIME,
    Description VARCHAR(500),
    MachineName VARCHAR(255)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE ImpresorasFiscales (
    ImpresoraID INT NOT NULL,
    Nombre VARCHAR(100),
    CONSTRAINT pk_ImpresorasFiscales PRIMARY KEY (ImpresoraID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE motivos_factura_electronica (
    Codigo VARCHAR(20) NOT NULL,
    Descripcion VARCHAR(255),
    CONSTRAINT pk_motivos_factura_electronica PRIMARY KEY (Codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE Provincias (
    Codigo INT NOT NULL,
    Nombre VARCHAR(100),
    idPais INT,
    Letra VARCHAR(1),
    CONSTRAINT pk_Provincias PRIMARY KEY (Codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
-- The VAT conditions behind Clientes.IVA_Tipo.
CREATE TABLE xTipoIva (
    Codigo INT NOT NULL,
    TipoIva VARCHAR(50),
    CONSTRAINT pk_xTipoIva PRIMARY KEY (Codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
-- Shared code lists by Tabla ("PAISES", "Despachos_Origen"): Estado is the code, Valor its name.
CREATE TABLE xEstados (
    Tabla VARCHAR(50) NOT NULL,
    Estado INT NOT NULL,
    Valor VARCHAR(100),
    CONSTRAINT pk_xEstados PRIMARY KEY (Tabla, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
-- Customers (Tipo "C") and suppliers (Tipo "P").
CREATE TABLE Clientes (
    IdCliente INT NOT NULL,
    Empresa INT,
    Numero VARCHAR(20),
    Tipo VARCHAR(1),
    Nombre VARCHAR(100),
    IVA_Tipo INT,
    CUIT VARCHAR(13),
    Domicilio VARCHAR(100),
    Localidad VARCHAR(100),
    CP VARCHAR(10),
    Provincia INT,
    idPais INT,
    IdActividad INT,
    TELEFONO VARCHAR(50),
    Mail VARCHAR(100),
    WEB VARCHAR(100),
    DomicilioDeposito VARCHAR(100),
    HorarioDeposito VARCHAR(50),
    TelefonoDeposito VARCHAR(50),
    IdTransportista INT,
    IdRetencionIIBB INT,
    IdRetencionGanancia INT,
    DescuentoHabitual VARCHAR(50),
    Activo VARCHAR(1),
    FechaALTA DATETIME,
    UserALTA INT,
    FechaMOD DATETIME,
    UserMOD INT,
    CONSTRAINT pk_Clientes PRIMARY KEY (IdCliente)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_Clientes_Numero ON Clientes (Empresa, Tipo, Numero)
;
-- The lookups list a company's customers by name.
CREATE INDEX ix_Clientes_Nombre ON Clientes (Empresa, Nombre)
;
CREATE TABLE Vendedores (
    IdVendedor INT NOT NULL,
    Empresa INT,
    Numero INT,
    Nombre VARCHAR(100),
    Comision DECIMAL(19,4),
    Domicilio VARCHAR(100),
    IdUsuario INT,
    Inactivo VARCHAR(1),
    CONSTRAINT pk_Vendedores PRIMARY KEY (IdVendedor)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
-- Product groups: Referencia -1 on a group, the group's IdRubro on a sub-group.
CREATE TABLE Rubros (
    IdRubro INT NOT NULL,
    Nombre VARCHAR(100),
    Referencia INT,
    Empresa INT,
    CONSTRAINT pk_Rubros PRIMARY KEY (IdRubro)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE Productos (
    IdProducto INT NOT NULL,
    Empresa INT,
    Numero VARCHAR(30),
    Nombre VARCHAR(100),
    Rubro INT,
    SubRubro INT,
    BajaStock VARCHAR(1),
    Armado VARCHAR(1),
    ArmadoTipo VARCHAR(1),
    ManejaDespachos VARCHAR(1),
    UltimoProveedor INT,
    FechaUltimaCompra DATETIME,
    FechaALTA DATETIME,
    UserALTA INT,
    FechaMOD DATETIME,
    UserMOD INT,
    CONSTRAINT pk_Productos PRIMARY KEY (IdProducto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_Productos_Numero ON Productos (Empresa, Numero)
;
-- The sale and purchase VAT of a product live on its combinations, and combination 0 is the product itself.
CREATE TABLE ProductosCombinacionesCabecera (
    IdProducto INT NOT NULL,
    IdCombinacion INT NOT NULL,
    Descripcion VARCHAR(100),
    IVACompras VARCHAR(10),
    IVAVentas VARCHAR(10),
    CodBarras VARCHAR(50),
    PrecioCostoEstandar DECIMAL(19,4),
    CostoPPP DECIMAL(19,4),
    PPPHistorico DECIMAL(19,4),
    PrecioUltimaCompra DECIMAL(19,4),
    PrecioUltimaCompraIvaIncluido VARCHAR(1),
    CostoCalculadoMoneda INT,
    CostoCalculado DECIMAL(19,4),
    ProveedorCalculo INT,
    Ganancia DOUBLE,
    DescuentoRecargo DOUBLE,
    DescuentoRecargoPorcentaje DOUBLE,
    PuntoPedido DECIMAL(19,4),
    StockMax DECIMAL(19,4),
    StockMin DECIMAL(19,4),
    PrecioUltimaVenta DECIMAL(19,4),
    PrecioSugerido DECIMAL(19,4),
    UseNroSerie VARCHAR(1),
    Comision DECIMAL(19,4),
    ActCostoPrecioLista INT,
    ActCostoPrecioPorc DOUBLE,
    CantidadBulto DECIMAL(19,4),
    CompraMinima DECIMAL(19,4),
    CantBultoCompraMin VARCHAR(20),
    CantLimiteFacturacion DECIMAL(19,4),
    PrecioLimiteFacturacion DECIMAL(19,4),
    CONSTRAINT pk_ProductosCombinacionesCabecera PRIMARY KEY (IdProducto, IdCombinacion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
-- VAT codes: Alicuota in percent, IVA the tax kind ("G" taxed, "N" not taxed, "E" exempt).
CREATE TABLE Impuestos (
    Numero VARCHAR(10) NOT NULL,
    Alicuota DECIMAL(19,4),
    IVA VARCHAR(1),
    CONSTRAINT pk_Impuestos PRIMARY KEY (Numero)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE Monedas (
    Codigo INT NOT NULL,
    Descripcion VARCHAR(50),
    Simbolo VARCHAR(10),
    CONSTRAINT pk_Monedas PRIMARY KEY (Codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE CotizacionMoneda (
    CodMoneda INT NOT NULL,
    Fecha DATETIME NOT NULL,
    Cotizacion DECIMAL(19,4),
    CONSTRAINT pk_CotizacionMoneda PRIMARY KEY (CodMoneda, Fecha)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE Listas_Precios (
    IdLista INT NOT NULL,
    Numero VARCHAR(20),
    Nombre VARCHAR(100),
    Empresa INT,
    IvaIncluido VARCHAR(1),
    Alta DATETIME,
    FechaALTA DATETIME,
    UserALTA INT,
    FechaMOD DATETIME,
    UserMOD INT,
    CONSTRAINT pk_Listas_Precios PRIMARY KEY (IdLista)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
-- The main price list is found by company and name, and created under a lock on that range.
CREATE INDEX ix_Listas_Precios_Nombre ON Listas_Precios (Empresa, Nombre)
;
CREATE TABLE Precios_Venta (
    IdLista INT NOT NULL,
    IdProducto INT NOT NULL,
    IdCombinacion INT NOT NULL,
    Precio DECIMAL(19,4),
    Moneda INT,
    AutoManual VARCHAR(1),
    Ganancia DECIMAL(19,4),
    FechaMOD DATETIME,
    UserMOD INT,
    CONSTRAINT pk_Precios_Venta PRIMARY KEY (IdLista, IdProducto, IdCombinacion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE EstadoDeComprobantes (
    IdEstado INT NOT NULL,
    Nombre VARCHAR(50),
    CONSTRAINT pk_EstadoDeComprobantes PRIMARY KEY (IdEstado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
-- The state an origin of the given type gets once a run has processed it (column Factura).
CREATE TABLE CambioDeEstadosDeComprobantes (
    Tipo INT NOT NULL,
    Factura INT,
    CONSTRAINT pk_CambioDeEstadosDeComprobantes PRIMARY KEY (Tipo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
-- Number counters by key ("FAC-A-0003"), company and branch, and the lock row "BLOQUEO". The counter
-- rows are edited through recordsets, which write back by key: hence the row id.
CREATE TABLE xNumeradores (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    LockedText VARCHAR(50),
    Numerador INT,
    Empresa INT,
    Sucursal INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_xNumeradores_Clave ON xNumeradores (LockedText, Empresa, Sucursal)
;
-- Invoices, notes, delivery notes and stock vouchers. Presupuestos has the same columns, so that a
-- voucher copied by INSERT INTO ... SELECT finds every column on both sides.
CREATE TABLE Facturas (
    NroInterno INT NOT NULL AUTO_INCREMENT,
    Empresa INT,
    Sucursal INT,
    Tipo INT,
    Letra VARCHAR(1),
    Boca INT,
    Numero INT,
    Fecha DATETIME,
    FechaIva DATETIME,
    Vencimiento1 DATETIME,
    Vencimiento2 DATETIME,
    Obs VARCHAR(255),
    Moneda INT,
    MonedaCotizacion DECIMAL(19,4),
    Alta DATETIME,
    IdCliente INT,
    IdVendedor INT,
    IdLista INT,
    IdFinanciacion INT,
    condicion INT,
    NombreCondVenta VARCHAR(50),
    IVA_Tipo INT,
    VendedorComision DECIMAL(19,4),
    AfectaStock VARCHAR(1),
    Anulada VARCHAR(1),
    NroCaja INT,
    IdEstado INT,
    idCategoria INT,
    idSubCategoria INT,
    PresupuestoConIva VARCHAR(1),
    ImpuestosInternos DECIMAL(19,4),
    PercepcionIIBB DECIMAL(19,4),
    PercepcionIVA DECIMAL(19,4),
    ConceptosNoGrav DECIMAL(19,4),
    OtrosImpuestos DECIMAL(19,4),
    InteresIVA DOUBLE,
    InteresMonto DECIMAL(19,4),
    InteresPorcentaje DECIMAL(19,4),
    DescuentoTotal VARCHAR(50),
    DescuentoPorc DECIMAL(19,4),
    DescuentoMonto DECIMAL(19,4),
    RecargoTotal VARCHAR(50),
    RecargoPorc DECIMAL(19,4),
    RecargoMonto DECIMAL(19,4),
    MontoComprobante DECIMAL(19,4),
    ImpNeto DECIMAL(19,4),
    ImpExento DECIMAL(19,4),
    ImpNoGravado DECIMAL(19,4),
    ImpIVA DECIMAL(19,4),
    ImpTributos DECIMAL(19,4),
    Subtotal2 DECIMAL(19,4),
    ImpRNI DECIMAL(19,4),
    REMITO VARCHAR(50),
    RemitoFactura INT,
    OCompra VARCHAR(50),
    Anterior VARCHAR(50),
    Siguiente VARCHAR(50),
    YaSeImprimio VARCHAR(1),
    CAE VARCHAR(20),
    CAE_Vencimiento DATETIME,
    cod_rece VARCHAR(20),
    PAIS VARCHAR(50),
    DESTINO VARCHAR(50),
    CONDITIONS VARCHAR(50),
    FactElec_IDPaisesCUIT INT,
    MonedaCotizacionParaIVA DOUBLE,
    FactElec_CodigoMoneda VARCHAR(3),
    FactElec_PermisoEmbarque_Destino INT,
    FechaALTA DATETIME,
    UserALTA INT,
    FechaMOD DATETIME,
    UserMOD INT,
    CONSTRAINT pk_Facturas PRIMARY KEY (NroInterno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_Facturas_Numero ON Facturas (Empresa, Sucursal, Tipo, Letra, Boca, Numero)
;
CREATE INDEX ix_Facturas_Cliente ON Facturas (IdCliente, Fecha)
;
CREATE INDEX ix_Facturas_Fecha ON Facturas (Empresa, Sucursal, Tipo, Fecha)
;
-- The billing analysis sums a period's vouchers of every company and branch.
CREATE INDEX ix_Facturas_Periodo ON Facturas (Fecha)
;
-- The chain of vouchers is followed by the links in Anterior and Siguiente.
CREATE INDEX ix_Facturas_Anterior ON Facturas (Anterior)
;
CREATE INDEX ix_Facturas_Siguiente ON Facturas (Siguiente)
;
-- Lines of Facturas. Cantidad and Entregado are money values (four decimals), as the writer keeps them.
CREATE TABLE Facturas_Articulos (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    NroInterno INT,
    IdProducto INT,
    IdCombinacion INT,
    Detalle VARCHAR(255),
    Unidad DOUBLE,
    Cantidad DECIMAL(19,4),
    PRECIO DECIMAL(19,4),
    Descuento DECIMAL(19,4),
    DescuentoTexto VARCHAR(50),
    Importe DECIMAL(19,4),
    Unidad_1 DOUBLE,
    Comision DECIMAL(19,4),
    Alic_IVA DECIMAL(19,4),
    GNE VARCHAR(1),
    Cuenta_IVA VARCHAR(20),
    Despacho VARCHAR(50),
    Entregado DECIMAL(19,4)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_Facturas_Articulos_NroInterno ON Facturas_Articulos (NroInterno)
;
CREATE INDEX ix_Facturas_Articulos_Producto ON Facturas_Articulos (IdProducto)
;
-- Sales quotations (Tipo 10) and orders (Tipo 13).
CREATE TABLE Presupuestos (
    NroInterno INT NOT NULL AUTO_INCREMENT,
    Empresa INT,
    Sucursal INT,
    Tipo INT,
    Letra VARCHAR(1),
    Boca INT,
    Numero INT,
    Fecha DATETIME,
    FechaIva DATETIME,
    Vencimiento1 DATETIME,
    Vencimiento2 DATETIME,
    Obs VARCHAR(255),
    Moneda INT,
    MonedaCotizacion DECIMAL(19,4),
    Alta DATETIME,
    IdCliente INT,
    IdVendedor INT,
    IdLista INT,
    IdFinanciacion INT,
    condicion INT,
    NombreCondVenta VARCHAR(50),
    IVA_Tipo INT,
    VendedorComision DECIMAL(19,4),
    AfectaStock VARCHAR(1),
    Anulada VARCHAR(1),
    NroCaja INT,
    IdEstado INT,
    idCategoria INT,
    idSubCategoria INT,
    PresupuestoConIva VARCHAR(1),
    ImpuestosInternos DECIMAL(19,4),
    PercepcionIIBB DECIMAL(19,4),
    PercepcionIVA DECIMAL(19,4),
    ConceptosNoGrav DECIMAL(19,4),
    OtrosImpuestos DECIMAL(19,4),
    InteresIVA DOUBLE,
    InteresMonto DECIMAL(19,4),
    InteresPorcentaje DECIMAL(19,4),
    DescuentoTotal VARCHAR(50),
    DescuentoPorc DECIMAL(19,4),
    DescuentoMonto DECIMAL(19,4),
    RecargoTotal VARCHAR(50),
    RecargoPorc DECIMAL(19,4),
    RecargoMonto DECIMAL(19,4),
    MontoComprobante DECIMAL(19,4),
    ImpNeto DECIMAL(19,4),
    ImpExento DECIMAL(19,4),
    ImpNoGravado DECIMAL(19,4),
    ImpIVA DECIMAL(19,4),
    ImpTributos DECIMAL(19,4),
    Subtotal2 DECIMAL(19,4),
    ImpRNI DECIMAL(19,4),
    REMITO VARCHAR(50),
    RemitoFactura INT,
    OCompra VARCHAR(50),
    Anterior VARCHAR(50),
    Siguiente VARCHAR(50),
    YaSeImprimio VARCHAR(1),
    CAE VARCHAR(20),
    CAE_Vencimiento DATETIME,
    cod_rece VARCHAR(20),
    PAIS VARCHAR(50),
    DESTINO VARCHAR(50),
    CONDITIONS VARCHAR(50),
    FactElec_IDPaisesCUIT INT,
    MonedaCotizacionParaIVA DOUBLE,
    FactElec_CodigoMoneda VARCHAR(3),
    FactElec_PermisoEmbarque_Destino INT,
    FechaALTA DATETIME,
    UserALTA INT,
    FechaMOD DATETIME,
    UserMOD INT,
    CONSTRAINT pk_Presupuestos PRIMARY KEY (NroInterno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_Presupuestos_Numero ON Presupuestos (Empresa, Sucursal, Tipo, Letra, Boca, Numero)
;
-- Quotations and orders are numbered per type, whatever their letter and point of sale.
CREATE INDEX ix_Presupuestos_Serie ON Presupuestos (Empresa, Sucursal, Tipo, Numero)
;
CREATE INDEX ix_Presupuestos_Cliente ON Presupuestos (IdCliente, Fecha)
;
CREATE INDEX ix_Presupuestos_Fecha ON Presupuestos (Empresa, Sucursal, Tipo, Fecha)
;
-- The chain of vouchers is followed by the links in Anterior and Siguiente.
CREATE INDEX ix_Presupuestos_Anterior ON Presupuestos (Anterior)
;
CREATE INDEX ix_Presupuestos_Siguiente ON Presupuestos (Siguiente)
;
CREATE TABLE Presupuestos_Articulos (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    NroInterno INT,
    IdProducto INT,
    IdCombinacion INT,
    Detalle VARCHAR(255),
    Unidad DOUBLE,
    Cantidad DECIMAL(19,4),
    PRECIO DECIMAL(19,4),
    Descuento DECIMAL(19,4),
    DescuentoTexto VARCHAR(50),
    Importe DECIMAL(19,4),
    Unidad_1 DOUBLE,
    Comision DECIMAL(19,4),
    Alic_IVA DECIMAL(19,4),
    GNE VARCHAR(1),
    Cuenta_IVA VARCHAR(20),
    Despacho VARCHAR(50),
    Entregado DECIMAL(19,4)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_Presupuestos_Articulos_NroInterno ON Presupuestos_Articulos (NroInterno)
;
CREATE INDEX ix_Presupuestos_Articulos_Producto ON Presupuestos_Articulos (IdProducto)
;
-- Delivery address of a voucher, where Tabla "F" marks a row of Facturas.
CREATE TABLE DomiciliosEntrega (
    NroInterno INT NOT NULL,
    Tabla VARCHAR(1) NOT NULL,
    Domicilio VARCHAR(255),
    CONSTRAINT pk_DomiciliosEntrega PRIMARY KEY (NroInterno, Tabla)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
-- Current-account movements. Operacion is the two-letter code ("DC", "CC", "CO", ...). The server
-- assigns IdCtaCte, as CodCaja of Caja: keys read as the highest plus one inside the transactions
-- of several copies would clash and wait on each other.
CREATE TABLE CtaCte (
    IdCtaCte INT NOT NULL AUTO_INCREMENT,
    IdCliente INT,
    Operacion VARCHAR(2),
    Fecha DATETIME,
    Empresa INT,
    Sucursal INT,
    FechaDeuda DATETIME,
    FechaVencimiento DATETIME,
    Cuota INT,
    IdFactura INT,
    IdFactura2 INT,
    IdCobroPago INT,
    IdCobroPago2 INT,
    Debe DECIMAL(19,4),
    Haber DECIMAL(19,4),
    Obs VARCHAR(255),
    InteresMonto DECIMAL(19,4),
    Anulado VARCHAR(1),
    SaldoInicial VARCHAR(1),
    Moneda INT,
    MonedaCotizacion DECIMAL(19,4),
    CONSTRAINT pk_CtaCte PRIMARY KEY (IdCtaCte)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_CtaCte_Cliente ON CtaCte (IdCliente, Empresa, Sucursal)
;
CREATE INDEX ix_CtaCte_Factura ON CtaCte (IdFactura)
;
-- Deletions and annulments find a voucher's or a receipt's movements in either reference column.
CREATE INDEX ix_CtaCte_Factura2 ON CtaCte (IdFactura2)
;
CREATE INDEX ix_CtaCte_CobroPago ON CtaCte (IdCobroPago)
;
CREATE INDEX ix_CtaCte_CobroPago2 ON CtaCte (IdCobroPago2)
;
CREATE TABLE CajaCuentas (
    IdCuenta INT NOT NULL,
    Descripcion VARCHAR(100),
    CONSTRAINT pk_CajaCuentas PRIMARY KEY (IdCuenta)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE Caja (
    CodCaja INT NOT NULL AUTO_INCREMENT,
    Empresa INT,
    Sucursal INT,
    Fecha DATETIME,
    Hora DATETIME,
    IdCuenta INT,
    Concepto VARCHAR(150),
    Ingresos DECIMAL(19,4),
    Egresos DECIMAL(19,4),
    Tipo VARCHAR(1),
    IdFactura INT,
    IdCobroPago INT,
    IdMedioPago INT,
    IdVendedor INT,
    Moneda INT,
    CotizacionMoneda DECIMAL(19,4),
    NroCaja INT,
    FechaALTA DATETIME,
    UserALTA INT,
    FechaMOD DATETIME,
    UserMOD INT,
    CONSTRAINT pk_Caja PRIMARY KEY (CodCaja)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
-- Every automatic cash row has IdCobroPago = -1: a voucher's own row is found by all three, not
-- by walking the automatic rows of every voucher before it.
CREATE INDEX ix_Caja_Factura ON Caja (IdFactura, IdCobroPago, Tipo)
;
CREATE INDEX ix_Caja_CobroPago ON Caja (IdCobroPago)
;
-- Additional fields: definitions per owner-table tag and company, and one value per owner row.
CREATE TABLE Comodines (
    IdComodin INT NOT NULL,
    Tabla VARCHAR(50),
    Nombre VARCHAR(100),
    Obligatorio VARCHAR(1),
    PermiteModificar VARCHAR(1),
    Orden INT,
    Empresa INT,
    CONSTRAINT pk_Comodines PRIMARY KEY (IdComodin)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE ComodinesValores (
    IdComodin INT NOT NULL,
    Tabla VARCHAR(50) NOT NULL,
    IdCampo INT NOT NULL,
    IdCampo2 INT NOT NULL,
    Valor VARCHAR(255),
    Inactivo VARCHAR(1),
    CONSTRAINT pk_ComodinesValores PRIMARY KEY (IdComodin, Tabla, IdCampo, IdCampo2)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_ComodinesValores_Campo ON ComodinesValores (Tabla, IdCampo)
;
-- A value is read and written by its field and owner row; a field may have a value for every customer.
CREATE INDEX ix_ComodinesValores_Comodin ON ComodinesValores (IdComodin, IdCampo, IdCampo2)
;
CREATE INDEX ix_Comodines_Tabla ON Comodines (Empresa, Tabla)
;
CREATE TABLE Permisos (
    IdPermiso INT NOT NULL,
    Nombre VARCHAR(100),
    CONSTRAINT pk_Permisos PRIMARY KEY (IdPermiso)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE Grupos_Permisos (
    IdGrupo INT NOT NULL,
    IdPermiso INT NOT NULL,
    Valor TINYINT(1),
    CONSTRAINT pk_Grupos_Permisos PRIMARY KEY (IdGrupo, IdPermiso)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
-- EstadosComprobantes lists the voucher states the user may not use.
CREATE TABLE Usuarios (
    IdUsuario INT NOT NULL,
    Nombre VARCHAR(50),
    IdGrupo INT,
    EstadosComprobantes VARCHAR(255),
    Inactivo VARCHAR(1),
    CONSTRAINT pk_Usuarios PRIMARY KEY (IdUsuario)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
-- Print layouts: one header row per layout, company and branch, and one item row per field key and
-- layout copy.
CREATE TABLE Comprobantes (
    NroInterno INT NOT NULL,
    Empresa INT NOT NULL,
    Sucursal INT NOT NULL,
    Descripcion VARCHAR(100),
    HojaAlto INT,
    HojaAncho INT,
    MargenTop INT,
    MargenLeft INT,
    EspacioEntreLineas INT,
    AgruparProductos TINYINT(1),
    CONSTRAINT pk_Comprobantes PRIMARY KEY (NroInterno, Empresa, Sucursal)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE ComprobantesItems (
    NroInterno INT NOT NULL,
    Empresa INT NOT NULL,
    Sucursal INT NOT NULL,
    `Index` INT NOT NULL,
    Descripcion VARCHAR(50),
    X INT,
    Y INT,
    Visible TINYINT(1),
    FontName VARCHAR(50),
    FontSize INT,
    FontBold TINYINT(1),
    FontItalic TINYINT(1),
    FontStrikethru TINYINT(1),
    FontUnderline TINYINT(1),
    CabeceraDetalle VARCHAR(20),
    BackColor INT,
    Mover TINYINT(1),
    Extra INT,
    Etiqueta VARCHAR(100),
    CopiaCampo INT,
    Decimales INT,
    MaxLenght INT,
    CONSTRAINT pk_ComprobantesItems PRIMARY KEY (NroInterno, Empresa, Sucursal, `Index`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_ComprobantesItems_Clave ON ComprobantesItems (NroInterno, Empresa, Sucursal, Descripcion, CopiaCampo)
;
-- Customer activities, zones, brands, voucher categories and bank operations of the look-ups.
CREATE TABLE ClientesActividades (
    IdActividad INT NOT NULL,
    Codigo VARCHAR(20),
    Nombre VARCHAR(100),
    Tabla VARCHAR(20),
    Empresa INT,
    Sucursal INT,
    CONSTRAINT pk_ClientesActividades PRIMARY KEY (IdActividad)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE Zonas (
    IdZona INT NOT NULL,
    Numero VARCHAR(20),
    Nombre VARCHAR(100),
    Empresa INT,
    Sucursal INT,
    CONSTRAINT pk_Zonas PRIMARY KEY (IdZona)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE Marcas (
    IdMarca INT NOT NULL,
    Codigo VARCHAR(20),
    Nombre VARCHAR(100),
    Empresa INT,
    CONSTRAINT pk_Marcas PRIMARY KEY (IdMarca)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
-- IdReferencia -1 on a category, the category's IdCategoria on a sub-category.
CREATE TABLE CategoriasFacturas (
    IdCategoria INT NOT NULL,
    Codigo VARCHAR(20),
    Descripcion VARCHAR(100),
    IdReferencia INT,
    Empresa INT,
    CONSTRAINT pk_CategoriasFacturas PRIMARY KEY (IdCategoria)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE OperacionesBancarias (
    CodOperacion INT NOT NULL,
    Nombre VARCHAR(100),
    CONSTRAINT pk_OperacionesBancarias PRIMARY KEY (CodOperacion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
-- Default values per owner tag, company and branch.
CREATE TABLE Defaults (
    Tabla VARCHAR(50) NOT NULL,
    Campo VARCHAR(100) NOT NULL,
    Empresa INT NOT NULL,
    Sucursal INT NOT NULL,
    Valor VARCHAR(255),
    Obs VARCHAR(255),
    CONSTRAINT pk_Defaults PRIMARY KEY (Tabla, Campo, Empresa, Sucursal)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE ProductosProveedores (
    IdCliente INT NOT NULL,
    IdProducto INT NOT NULL,
    IdCombinacion INT NOT NULL,
    CodigoProducto VARCHAR(50),
    FechaUltimaCompra DATETIME,
    CostoEstandar DECIMAL(19,4),
    Moneda INT,
    Bonificacion DECIMAL(19,4),
    BonificacionAMostrar VARCHAR(50),
    MoP VARCHAR(1),
    CONSTRAINT pk_ProductosProveedores PRIMARY KEY (IdCliente, IdProducto, IdCombinacion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_ProductosProveedores_Producto ON ProductosProveedores (IdProducto, IdCombinacion)
;
-- Components of an assembled product, by quantity or by formula.
CREATE TABLE ProductosArmados (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ProductoID INT,
    ProductoComposicionID INT,
    Cantidad DECIMAL(19,4),
    Formula VARCHAR(255)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_ProductosArmados_Producto ON ProductosArmados (ProductoID)
;
-- The consumption voucher (SalidaID) written for each assembled-product line of a voucher.
CREATE TABLE FacturasProductosArmadosEntradaSalida (
    ComprobanteID INT NOT NULL,
    SalidaID INT NOT NULL,
    CONSTRAINT pk_FacturasProductosArmadosEntradaSalida PRIMARY KEY (ComprobanteID, SalidaID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE ProductosCombinacionesDetalles (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    IdProducto INT,
    IdCombinacion INT,
    Descripcion VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_ProductosCombinacionesDetalles_Producto ON ProductosCombinacionesDetalles (IdProducto)
;
-- Internal taxes: Impuesto is an amount (MoP "M") or percentages joined by "+" (MoP "P").
CREATE TABLE ImpuestosInternos (
    IdImpuestoInterno INT NOT NULL,
    Codigo VARCHAR(20),
    Impuesto VARCHAR(50),
    MoP VARCHAR(1),
    CalculaSobre VARCHAR(20),
    CONSTRAINT pk_ImpuestosInternos PRIMARY KEY (IdImpuestoInterno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE ProductosImpuestosInternos (
    IdProducto INT NOT NULL,
    IdCombinacion INT NOT NULL,
    IdImpuestoInterno INT NOT NULL,
    CONSTRAINT pk_ProductosImpuestosInternos PRIMARY KEY (IdProducto, IdCombinacion, IdImpuestoInterno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE LogPrecios (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    IdProducto INT,
    IdCombinacion INT,
    IdLista INT,
    FechaMOD DATETIME,
    UserMod INT,
    PrecioAnterior DECIMAL(19,4),
    PrecioActual DECIMAL(19,4),
    MachineName VARCHAR(100),
    Empresa INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
-- A linked list (IdLista2) follows the prices of IdLista plus an amount or a percentage.
CREATE TABLE ActualizarPreciosVenta (
    IdLista INT NOT NULL,
    IdLista2 INT NOT NULL,
    MoP VARCHAR(1),
    MontoPorc DECIMAL(19,4),
    CONSTRAINT pk_ActualizarPreciosVenta PRIMARY KEY (IdLista, IdLista2)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
-- Customs dispatches: what entered with each one and what left or came back with each voucher.
CREATE TABLE DespachosEncabezado (
    IdDespacho INT NOT NULL,
    Numero VARCHAR(50),
    Fecha DATETIME,
    Origen INT,
    Aduana INT,
    Empresa INT,
    Sucursal INT,
    Obs VARCHAR(255),
    FechaALTA DATETIME,
    Automatico VARCHAR(1),
    CONSTRAINT pk_DespachosEncabezado PRIMARY KEY (IdDespacho)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE DespachosDetalle (
    IdDespachoDetalle INT NOT NULL,
    IdDespachoEncabezado INT,
    IdProducto INT,
    IdCombinacion INT,
    Costo DECIMAL(19,4),
    MonedaCosto INT,
    Venta DECIMAL(19,4),
    MonedaVenta INT,
    Cantidad DECIMAL(19,4),
    OrigenProducto INT,
    CONSTRAINT pk_DespachosDetalle PRIMARY KEY (IdDespachoDetalle)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_DespachosDetalle_Producto ON DespachosDetalle (IdProducto, IdCombinacion)
;
CREATE INDEX ix_DespachosDetalle_Despacho ON DespachosDetalle (IdDespachoEncabezado, IdProducto)
;
-- The exits of a voucher are written inside its transaction: the server gives their ids, as a
-- proposal of the highest id plus one read there would see only the transaction's snapshot.
CREATE TABLE DespachosSalidas (
    IdDespachoSalida INT NOT NULL AUTO_INCREMENT,
    IdDespachos INT,
    FechaEntrada DATETIME,
    FechaSalida DATETIME,
    NumeroDespacho VARCHAR(50),
    IdProducto INT,
    IdCombinacion INT,
    IdFacturaSalida INT,
    Cantidad DECIMAL(19,4),
    OnEdit VARCHAR(1),
    CONSTRAINT pk_DespachosSalidas PRIMARY KEY (IdDespachoSalida)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_DespachosSalidas_Factura ON DespachosSalidas (IdFacturaSalida)
;
CREATE INDEX ix_DespachosSalidas_Despacho ON DespachosSalidas (IdDespachos, IdProducto, IdCombinacion)
;
-- The allocation sums a product's exits of every dispatch at once, from the index alone.
CREATE INDEX ix_DespachosSalidas_Producto ON DespachosSalidas (IdProducto, IdCombinacion, IdDespachos, Cantidad)
;
-- One row per state of a serial number, Ultimo "S" on its newest row.
CREATE TABLE ProductosNroSerie (
    idpNroSerie INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    IdProducto INT,
    IdCombinacion INT,
    NroSerie VARCHAR(100),
    Ultimo VARCHAR(1),
    EnStock VARCHAR(1),
    FechaEntrada DATETIME,
    FechaSalida DATETIME,
    IdFacturaEntrada INT,
    IdFacturaSalida INT,
    Empresa INT,
    Sucursal INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_ProductosNroSerie_Serie ON ProductosNroSerie (IdProducto, IdCombinacion, NroSerie)
;
-- Receipts (Tipo 8) and payment orders (Tipo 9) with the vouchers and instalments they settle.
CREATE TABLE CobrosPagos (
    IdCobroPago INT NOT NULL,
    Empresa INT,
    Sucursal INT,
    Tipo INT,
    Letra VARCHAR(1),
    Boca INT,
    Recibo INT,
    Fecha DATETIME,
    Obs VARCHAR(255),
    IdCliente INT,
    Anulado VARCHAR(1),
    RetIIBB DECIMAL(19,4),
    RetIVA DECIMAL(19,4),
    RetGanancias DECIMAL(19,4),
    MontoImponible DECIMAL(19,4),
    FechaALTA DATETIME,
    UserALTA INT,
    FechaMOD DATETIME,
    UserMOD INT,
    CONSTRAINT pk_CobrosPagos PRIMARY KEY (IdCobroPago)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE CobrosPagos_Detalles (
    IdDetalle INT NOT NULL AUTO_INCREMENT,
    FechaFac DATETIME,
    IdCobroPago INT,
    IdFactura INT,
    Cuota INT,
    Importe DECIMAL(19,4),
    CONSTRAINT pk_CobrosPagos_Detalles PRIMARY KEY (IdDetalle)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_CobrosPagos_Detalles_CobroPago ON CobrosPagos_Detalles (IdCobroPago)
;
CREATE INDEX ix_CobrosPagos_Detalles_Factura ON CobrosPagos_Detalles (IdFactura)
;
CREATE TABLE RegistroCheques (
    ChNroInterno INT NOT NULL,
    IdCobroPago INT,
    IdMedio INT,
    ChFechaIngreso DATETIME,
    ChBanco INT,
    ChNumero VARCHAR(50),
    ChDiferido VARCHAR(1),
    ChFechaEmision DATETIME,
    ChFechaVencimiento DATETIME,
    ChOrigen VARCHAR(1),
    ChEstado INT,
    ChClearing INT,
    Importe DECIMAL(19,4),
    ChPropio VARCHAR(1),
    EnCaja INT,
    IdCliente INT,
    IngresoManual VARCHAR(1),
    Empresa INT,
    Sucursal INT,
    EnBanco INT,
    IdCuentaBancaria INT,
    IdOperacionBancaria INT,
    ChEndoso VARCHAR(100),
    IdProveedorEndoso INT,
    Id2CobroPagoEndoso INT,
    GeneraNotaDebito VARCHAR(1),
    NroCaja INT,
    ChCUIT VARCHAR(13),
    FechaALTA DATETIME,
    UserALTA INT,
    FechaMOD DATETIME,
    UserMOD INT,
    CONSTRAINT pk_RegistroCheques PRIMARY KEY (ChNroInterno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE MovimientosBanco (
    IdMovBanco INT NOT NULL AUTO_INCREMENT,
    CodCaja INT,
    CodBanco VARCHAR(20),
    Empresa INT,
    Sucursal INT,
    Fecha DATETIME,
    IdCuentaBancaria INT,
    CodOperacion INT,
    FechaDebCred DATETIME,
    Descripcion VARCHAR(100),
    Debe DECIMAL(19,4),
    Haber DECIMAL(19,4),
    Conciliado INT,
    Tipo VARCHAR(20),
    NroCheque VARCHAR(50),
    FechaALTA DATETIME,
    UserALTA INT,
    FechaMOD DATETIME,
    UserMOD INT,
    CONSTRAINT pk_MovimientosBanco PRIMARY KEY (IdMovBanco)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
-- Gross-income tax: the company's agent parameters per province, the customers' provinces, the
-- rate rolls of Buenos Aires, the withholding codes and the perceptions and withholdings made.
CREATE TABLE ParametrosIIBB (
    Empresa INT NOT NULL,
    IdProv INT NOT NULL,
    Activa VARCHAR(1),
    ProvPadronExcel INT,
    Percepcion_Min DECIMAL(19,4),
    Percepcion_Default DECIMAL(19,4),
    Retencion_Min DECIMAL(19,4),
    Retencion_Default DECIMAL(19,4),
    CONSTRAINT pk_ParametrosIIBB PRIMARY KEY (Empresa, IdProv)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE ClientesProvIIBB (
    IdCliente INT NOT NULL,
    idProv INT NOT NULL,
    IdRetencion INT NOT NULL,
    Afecta VARCHAR(1),
    CONSTRAINT pk_ClientesProvIIBB PRIMARY KEY (IdCliente, idProv, IdRetencion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE TablaRetencionIIBB_PciaBsAs (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Distrito VARCHAR(20),
    CUIT VARCHAR(11),
    Porc_Percepcion DECIMAL(19,4),
    Porc_Retencion DECIMAL(19,4),
    Regimen VARCHAR(1),
    Convenio VARCHAR(1)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_TablaRetencionIIBB_PciaBsAs_CUIT ON TablaRetencionIIBB_PciaBsAs (CUIT, Distrito)
;
CREATE TABLE RetencionesIIBB (
    IdRetencion INT NOT NULL,
    Nombre VARCHAR(100),
    Porcentaje DECIMAL(19,4),
    IdProv INT,
    PorRubro VARCHAR(1),
    Empresa INT,
    Sucursal INT,
    CONSTRAINT pk_RetencionesIIBB PRIMARY KEY (IdRetencion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE RetencionesIIBB_Rubros (
    IdRetencion INT NOT NULL,
    IdRubro INT NOT NULL,
    IdSubRubro INT NOT NULL,
    Porcentaje DECIMAL(19,4),
    CONSTRAINT pk_RetencionesIIBB_Rubros PRIMARY KEY (IdRetencion, IdRubro, IdSubRubro)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE PercepcionesProvincias (
    IdProvincia INT NOT NULL,
    IdComprobante INT NOT NULL,
    Tipo INT NOT NULL,
    CuentaContable VARCHAR(50),
    IIBB DECIMAL(19,4),
    CONSTRAINT pk_PercepcionesProvincias PRIMARY KEY (IdComprobante, Tipo, IdProvincia)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
-- The certificate number is unique per company and branch: the numbering relies on the refusal.
CREATE TABLE Retenciones_IIBB (
    Empresa INT NOT NULL,
    Sucursal INT NOT NULL,
    NroRetencion INT NOT NULL,
    IdCobroPago INT,
    Monto DECIMAL(19,4),
    IdProv INT,
    CONSTRAINT pk_Retenciones_IIBB PRIMARY KEY (Empresa, Sucursal, NroRetencion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
-- Income-tax withholding regimes, their scales and the withholdings made.
CREATE TABLE Retenciones (
    IdRetencion INT NOT NULL,
    Codigo VARCHAR(20),
    Concepto VARCHAR(255),
    MINIMO DECIMAL(19,4),
    INSC DECIMAL(19,4),
    RetMinima DECIMAL(19,4),
    TipoCalculo INT,
    Empresa INT,
    Sucursal INT,
    CONSTRAINT pk_Retenciones PRIMARY KEY (IdRetencion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE Reten_Escala (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    IdRetencion INT,
    DEMASDE DECIMAL(19,4),
    HASTA DECIMAL(19,4),
    Importe DECIMAL(19,4),
    MASEL DOUBLE,
    EXCEDENTE DECIMAL(19,4)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE RETEN_ARCHIVO (
    IdRetencionGenerada INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    NumRet INT,
    IdRetencion INT,
    Fecha DATETIME,
    Prov INT,
    IdCobroPago INT,
    Importe DECIMAL(19,4),
    Anulado VARCHAR(1),
    Empresa INT,
    Sucursal INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
-- Rows that other tables' windows create through the insert-under-a-new-id helpers.
CREATE TABLE Sucesos (
    IdSuceso INT NOT NULL,
    IdUsuario INT,
    Tabla VARCHAR(50),
    IdCampo INT,
    IdCampo2 INT,
    FechaHora DATETIME,
    IdEstado INT,
    Asunto VARCHAR(255),
    Notas LONGTEXT,
    Vencimiento DATETIME,
    Eliminado VARCHAR(1),
    CONSTRAINT pk_Sucesos PRIMARY KEY (IdSuceso)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE Turnos (
    NroInterno INT NOT NULL,
    Tipo VARCHAR(1),
    IdUsuario INT,
    Fecha DATETIME,
    Empresa INT,
    Sucursal INT,
    nrocaja INT,
    Obs VARCHAR(100),
    CONSTRAINT pk_Turnos PRIMARY KEY (NroInterno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE LiquidacionTarjeta (
    IdLiquidacion INT NOT NULL,
    Empresa INT,
    Sucursal INT,
    CONSTRAINT pk_LiquidacionTarjeta PRIMARY KEY (IdLiquidacion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE ServicioTecnico (
    IdServicioTecnico INT NOT NULL,
    NReparacion INT,
    Fecha DATETIME,
    FechaEntrega DATETIME,
    Observaciones VARCHAR(255),
    IdCliente INT,
    Empresa INT,
    Sucursal INT,
    IdEstado INT,
    CONSTRAINT pk_ServicioTecnico PRIMARY KEY (IdServicioTecnico)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
-- The lines of a repair order.
CREATE TABLE ServicioTecnico_Articulos (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    NroInterno INT,
    IdProducto INT,
    IdCombinacion INT,
    Detalle VARCHAR(255),
    Cantidad DECIMAL(19,4)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_ServicioTecnico_Articulos_NroInterno ON ServicioTecnico_Articulos (NroInterno)
;
CREATE TABLE ServicioTecnicoEstados (
    IdEstado INT NOT NULL,
    Nombre VARCHAR(50),
    CONSTRAINT pk_ServicioTecnicoEstados PRIMARY KEY (IdEstado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE ServicioTecnicoDiagnosticos (
    IdDiagnostico INT NOT NULL,
    Descripcion VARCHAR(255),
    IdServicioTecnico INT,
    Tipo VARCHAR(20),
    CONSTRAINT pk_ServicioTecnicoDiagnosticos PRIMARY KEY (IdDiagnostico)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
-- Carriers, cards and financing plans with their instalments.
CREATE TABLE Transportistas (
    IdTransportista INT NOT NULL,
    Nombre VARCHAR(100),
    Domicilio VARCHAR(100),
    CUIT VARCHAR(13),
    TELEFONO VARCHAR(50),
    CONSTRAINT pk_Transportistas PRIMARY KEY (IdTransportista)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE Tarjetas (
    IdTarjeta INT NOT NULL,
    Nombre VARCHAR(100),
    CONSTRAINT pk_Tarjetas PRIMARY KEY (IdTarjeta)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE Creditos (
    IdFinanciacion INT NOT NULL,
    Nombre VARCHAR(100),
    Interes DECIMAL(19,4),
    CONSTRAINT pk_Creditos PRIMARY KEY (IdFinanciacion)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE CreditosCuotas (
    IdFinanciacion INT NOT NULL,
    Cuota INT NOT NULL,
    DIAS INT,
    CONSTRAINT pk_CreditosCuotas PRIMARY KEY (IdFinanciacion, Cuota)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE FinanciacionRegistro (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    IdCliente INT,
    Operacion VARCHAR(2),
    Empresa INT,
    Sucursal INT,
    FechaDeuda DATETIME,
    FechaVencimiento DATETIME,
    Cuota INT,
    IdFactura INT,
    Importe DECIMAL(19,4)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
-- The means of payment of receipts and payments, and the registers of deposits and card coupons.
CREATE TABLE CobrosPagos_Medios (
    IdMedio INT NOT NULL,
    IdCobroPago INT,
    IdMedioPago INT,
    IdCaja INT,
    Importe DECIMAL(19,4),
    CodMoneda INT,
    Cotizacion DECIMAL(19,4),
    IdDetalle INT,
    CONSTRAINT pk_CobrosPagos_Medios PRIMARY KEY (IdMedio)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_CobrosPagos_Medios_CobroPago ON CobrosPagos_Medios (IdCobroPago)
;
CREATE INDEX ix_CobrosPagos_Medios_Detalle ON CobrosPagos_Medios (IdDetalle)
;
-- Further rows of a means of payment; they go with it.
CREATE TABLE CobrosPagos_Medios_Detalles (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    IdMedio INT,
    Descripcion VARCHAR(100),
    Importe DECIMAL(19,4)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_CobrosPagos_Medios_Detalles_Medio ON CobrosPagos_Medios_Detalles (IdMedio)
;
-- The means of payment: 0, 1, 3 and 4 pass through the cash book, 2 is the cheque, 3 the card.
CREATE TABLE Medios_Pago (
    IdMedioPago INT NOT NULL,
    Nombre VARCHAR(50),
    CONSTRAINT pk_Medios_Pago PRIMARY KEY (IdMedioPago)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
-- The company's bank accounts, named as the bank book's totals select them.
CREATE TABLE MovimientosBancoCuentas (
    IdCuenta INT NOT NULL,
    Descripcion VARCHAR(100),
    CONSTRAINT pk_MovimientosBancoCuentas PRIMARY KEY (IdCuenta)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE RegistroDepositos (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    IdCobroPago INT,
    IdMovBanco INT,
    Importe DECIMAL(19,4),
    Empresa INT,
    Sucursal INT,
    FechaAlta DATETIME,
    UserAlta INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE RegistroTarjetasCredito (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    IdCobroPago INT,
    TarjCodigo INT,
    Importe DECIMAL(19,4),
    Empresa INT,
    Sucursal INT,
    FechaAlta DATETIME,
    UserAlta INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE Turnos_Detalles (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    NroInterno INT,
    Medio INT,
    Codigo VARCHAR(50),
    Importe DECIMAL(19,4)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
-- Notes on a voucher's instalments; they go with a deleted voucher.
CREATE TABLE Cuotas_Observaciones (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    IdFactura INT,
    Cuota INT,
    Obs VARCHAR(255)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_Cuotas_Observaciones_Factura ON Cuotas_Observaciones (IdFactura, Cuota)
;
-- Waiting periods: customers registered under a product, the days each product grants by months of
-- seniority (HastaMes 9999 the open-ended row), and the days used.
CREATE TABLE Carencias (
    IdCarencia INT NOT NULL,
    IdCliente INT,
    IdProducto INT,
    CODIGO VARCHAR(30),
    Descripcion VARCHAR(100),
    FechaALTA DATETIME,
    IdProductoAunActivo INT,
    FechaActivacionIdProducto DATETIME,
    CONSTRAINT pk_Carencias PRIMARY KEY (IdCarencia)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE TABLE Carencias_Tablas (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    IdProducto INT,
    DesdeMes INT,
    HastaMes INT,
    Dias INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_Carencias_Tablas_Producto ON Carencias_Tablas (IdProducto)
;
CREATE TABLE Carencias_Usadas (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    IdCliente INT,
    IdProducto INT,
    Fecha DATETIME,
    DiasUsados INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_Carencias_Usadas_Cliente ON Carencias_Usadas (IdCliente, IdProducto)
;
-- Subscription charges billed with a voucher.
CREATE TABLE AbonosEmitidos (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    IdAbono INT,
    IdFactura INT,
    Fecha DATETIME,
    Importe DECIMAL(19,4),
    Empresa INT,
    Sucursal INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_AbonosEmitidos_Factura ON AbonosEmitidos (IdFactura)
;
-- Lock rows of a voucher number, held while another program prints or authorises it.
CREATE TABLE Bloqueos (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    Empresa INT,
    Sucursal INT,
    Tipo INT,
    Letra VARCHAR(1),
    Boca INT,
    Numero INT,
    Fecha DATETIME
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_Bloqueos_Numero ON Bloqueos (Empresa, Sucursal, Tipo, Letra, Boca, Numero)
;
CREATE TABLE RegistroTickets (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    IdCobroPago INT,
    Importe DECIMAL(19,4),
    Empresa INT,
    Sucursal INT,
    FechaAlta DATETIME,
    UserAlta INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_RegistroTickets_CobroPago ON RegistroTickets (IdCobroPago)
;
CREATE TABLE RegistroVarios (
    Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    IdCobroPago INT,
    Importe DECIMAL(19,4),
    Empresa INT,
    Sucursal INT,
    FechaAlta DATETIME,
    UserAlta INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci
;
CREATE INDEX ix_RegistroVarios_CobroPago ON RegistroVarios (IdCobroPago)
;
CREATE INDEX ix_RegistroDepositos_CobroPago ON RegistroDepositos (IdCobroPago)
;
CREATE INDEX ix_RegistroTarjetasCredito_CobroPago ON RegistroTarjetasCredito (IdCobroPago)
;
CREATE INDEX ix_ProductosNroSerie_Entrada ON ProductosNroSerie (IdFacturaEntrada)
;
CREATE INDEX ix_ProductosNroSerie_Salida ON ProductosNroSerie (IdFacturaSalida)
;
CREATE INDEX ix_FacturasProductosArmados_Salida ON FacturasProductosArmadosEntradaSalida (SalidaID)
;
CREATE INDEX ix_RegistroCheques_CobroPago ON RegistroCheques (IdCobroPago)
;
CREATE INDEX ix_RegistroCheques_Endoso ON RegistroCheques (Id2CobroPagoEndoso)
;
