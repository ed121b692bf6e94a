-- The POS tables the kitchen print service reads and writes, for SQLite.
-- Load into an empty database: sqlite3 pos.db < db/sqlite.sql
-- Columns the terminals may leave empty are nullable; times the database
-- stamps are local "YYYY-MM-DD HH:MM:SS" texts, as strftime writes them.

CREATE TABLE ORDERH (
  OrderPID     VARCHAR(20) NOT NULL PRIMARY KEY,
  OrderDate    DATE,
  TblName      VARCHAR(20),
  TblNo        VARCHAR(10),
  TblSeq       NUMERIC(4),
  AreaNo       NUMERIC(4),
  CheckNo      VARCHAR(20),
  CustTotal    NUMERIC(4),
  CustCount01  NUMERIC(4),
  CustCount02  NUMERIC(4),
  OrderAmt     NUMERIC(12,2),
  BillTime     DATETIME,
  UserID       VARCHAR(20),
  ServID       VARCHAR(20),
  Remark       VARCHAR(100),
  OPDate       DATE,
  FileDate     DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
  UpdDate      DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))
);

CREATE TABLE ORDERI (
  RNo          INTEGER PRIMARY KEY AUTOINCREMENT,
  OrderPID     VARCHAR(20) NOT NULL,
  OrderTime    VARCHAR(8),            -- "HH:MM:SS"
  KPort        VARCHAR(10),
  KPMark       VARCHAR(10),
  KSMark       VARCHAR(10),
  OPDate       DATE,
  ItemName     VARCHAR(50),
  ItemType     VARCHAR(4),
  Qty          NUMERIC(10,2),
  Price        NUMERIC(12,2),
  PriceCap     VARCHAR(20),
  Amt          NUMERIC(12,2),
  ServType     VARCHAR(10),
  RefKPType    VARCHAR(10),
  Remark       VARCHAR(100),
  TypeNo       NUMERIC(6),
  ListNo       NUMERIC(6),
  StoreID      VARCHAR(20),
  OrderUserID  VARCHAR(20),
  DelMark      VARCHAR(2),
  TblName      VARCHAR(20),
  TblSeq       NUMERIC(4),
  ItemCode     VARCHAR(20),
  OrderDate    DATE,                  -- the order's date, as ORDERH.OrderDate
  RefCheckNo   VARCHAR(20),           -- the check the row is billed on
  PriceType    VARCHAR(10),
  FileDate     DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
  UpdDate      DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))
);
-- RNo is the primary key and so indexed; this one serves the open rows
-- (OPDate NULL) that carry no ticket mark yet (KPMark NULL or "").
CREATE INDEX IX_ORDERI_OPEN ON ORDERI (OPDate, KPMark, RNo);

CREATE TABLE KPORT (
  RNo          INTEGER PRIMARY KEY AUTOINCREMENT,
  KPort        VARCHAR(10) NOT NULL UNIQUE,
  KPortType    VARCHAR(10),
  KPortName    VARCHAR(100),
  PrintList    VARCHAR(1),
  PrintItem    VARCHAR(1),
  Remark       VARCHAR(100),
  FileDate     DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
  UpdDate      DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))
);

CREATE TABLE MENUITEM (
  TypeNo       NUMERIC(6) NOT NULL,
  ItemNo       VARCHAR(20),
  ItemName     VARCHAR(50) NOT NULL,
  Price        NUMERIC(12,2),
  Remark       VARCHAR(100),
  ItemCode     VARCHAR(20),
  FileDate     DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
  UpdDate      DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
  PRIMARY KEY (TypeNo, ItemName)
);

CREATE TABLE TBLAREA (
  AreaNo       NUMERIC(4) NOT NULL PRIMARY KEY,
  AreaName     VARCHAR(20),
  Remark       VARCHAR(100),
  FileDate     DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
  UpdDate      DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))
);

CREATE TABLE xxCODE (
  CodeType     VARCHAR(20) NOT NULL,
  Code         VARCHAR(20) NOT NULL,
  Dscp         VARCHAR(100),
  Remark       VARCHAR(100),
  FileDate     DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
  UpdDate      DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
  PRIMARY KEY (CodeType, Code)
);

CREATE TABLE xxPARAM (
  ParamID      VARCHAR(50) NOT NULL PRIMARY KEY,
  ParamValue   VARCHAR(255),
  Remark       VARCHAR(100),
  FileDate     DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
  UpdDate      DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))
);

CREATE TABLE xxNO (
  NoCode       VARCHAR(20) NOT NULL,
  NoBy         VARCHAR(20) NOT NULL,
  NoNext       INTEGER NOT NULL,
  FileDate     DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
  UpdDate      DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
  UNIQUE (NoCode, NoBy)
);

CREATE TABLE xxAPLOG (
  RNo          INTEGER PRIMARY KEY AUTOINCREMENT,
  UserID       VARCHAR(20),
  LoginWS      VARCHAR(20),
  ProgID       VARCHAR(20),
  ActionID     VARCHAR(20),
  LogMsg       VARCHAR(255),
  Remark       VARCHAR(100),
  FileDate     DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))
);

CREATE TABLE OCHECK (
  CheckNo      VARCHAR(20) NOT NULL PRIMARY KEY,
  CheckAmt     NUMERIC(12,2),
  CashAmt      NUMERIC(12,2),
  BillTime     DATETIME,
  Service      NUMERIC(12,2),
  OrderAmt     NUMERIC(12,2),
  Discount     NUMERIC(12,2),
  CustTotal    NUMERIC(4),
  ServID       VARCHAR(20),
  UserID       VARCHAR(20),
  Remark       VARCHAR(100),
  VIPNo        VARCHAR(20),
  PayType      VARCHAR(10),
  RoomAmt      NUMERIC(12,2),
  RoomDiscount NUMERIC(12,2),
  RoomService  NUMERIC(12,2),
  DeductAmt    NUMERIC(12,2),
  MiscAmt      NUMERIC(12,2),
  OPDate       DATE,
  FileDate     DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
  UpdDate      DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))
);

CREATE TABLE ROOMTIME (
  RNo          INTEGER PRIMARY KEY AUTOINCREMENT,
  CheckNo      VARCHAR(20),
  OrderPID     VARCHAR(20),
  TblName      VARCHAR(20),
  TimeB        VARCHAR(8),
  TimeE        VARCHAR(8),
  RoomAmt      NUMERIC(12,2),
  RoomDiscount NUMERIC(12,2),
  OPDate       DATE,
  FileDate     DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
  UpdDate      DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))
);
