-- Demo data for the SQLite demo database (scripts/run-demo loads it after
-- sqlite.sql): three kitchen ports on folder printers, today's business
-- date, and a few open orders whose rounds wait for their tickets.

-- Kitchen ports: an ordinary ticket port, one that prints a second copy,
-- an item list and a 58 mm ticket; each on a printer folder of the demo.
INSERT INTO KPORT (KPort, KPortType, KPortName, PrintList, PrintItem, Remark) VALUES
  ('K1A', 'EPSONTM', 'HotKitchen',  'Y', 'Y', ''),
  ('K2B', 'EPSON2C', 'ColdKitchen', 'Y', 'N', ''),
  ('K3C', 'PLIST',   'Bar',         'Y', 'N', ''),
  ('K4D', 'PLIST58', 'Noodle58',    'Y', 'N', ''),
  ('K5E', 'PLISTITEM', 'Bar',       'Y', 'N', ''),
  -- A drinks label port: its ticket on the bar printer, then one label per cup.
  ('K6F', 'WINP35',  'Label',       'Y', 'N', 'Bar');

-- Departments (the port code without its first letter and digits).
INSERT INTO xxCODE (CodeType, Code, Dscp, Remark) VALUES
  ('KPTYPE', 'A', '熱炒', ''),
  ('KPTYPE', 'B', '冷盤', ''),
  ('KPTYPE', 'C', '吧台', 'RED'),
  ('KPTYPE', 'F', '飲料', ''),
  ('KPType', 'A', '熱炒', ''),
  ('KPType', 'B', '冷盤', ''),
  ('KPType', 'C', '吧台', '');

-- The business date: today.
INSERT INTO xxPARAM (ParamID, ParamValue) VALUES
  ('OPDATE', strftime('%Y/%m/%d', 'now', 'localtime')),
  ('KPCycleTime', '4');

INSERT INTO TBLAREA (AreaNo, AreaName) VALUES (1, '一樓');

INSERT INTO ORDERH (OrderPID, OrderDate, TblName, TblNo, AreaNo, CheckNo, CustTotal, CustCount01, CustCount02,
                    UserID, ServID, Remark) VALUES
  ('T01-0001', date('now', 'localtime'), 'T01', '01', 1, 'C0001', 4, 4, 0, 'S01', 'W01', ''),
  ('T02-0001', date('now', 'localtime'), 'T02', '02', 1, 'C0002', 2, 2, 0, 'S01', 'W02', ''),
  ('T05-0001', date('now', 'localtime'), 'T05', '05', 1, 'C0003', 6, 5, 1, 'S01', 'W01', '生日');

INSERT INTO ORDERH (OrderPID, OrderDate, TblName, TblNo, AreaNo, CheckNo, CustTotal, CustCount01, CustCount02,
                    UserID, ServID, Remark, OPDate) VALUES
  ('T09-0001', date('now', 'localtime'), 'T09', '09', 1, 'C0000', 2, 2, 0, 'S01', 'W01', '', date('now', 'localtime'));

-- Table 1's first round was printed before as ticket 0001 of port K1A, so
-- that port's ticket series goes on at 2 today.
INSERT INTO xxNO (NoCode, NoBy, NoNext) VALUES ('K1A', strftime('%Y%m%d', 'now', 'localtime'), 2);

-- Open order rounds. Table 1's first round carries its mark: it is queued
-- with it and not printed again.
INSERT INTO ORDERI (OrderPID, OrderTime, KPort, KPMark, ItemName, ItemType, Qty, Price, Amt, ServType, RefKPType,
                    Remark, TypeNo, ListNo, StoreID, OrderUserID, TblName) VALUES
  ('T01-0001', '11:52:10', 'K1A', '0001', '宮保雞丁', 'IT', 1, 280, 280, '1', 'A', '', 3, 1, '01', 'S01', 'T01'),
  ('T01-0001', '12:05:31', 'K1A', NULL,   '蒼蠅頭',   'IT', 1, 220, 220, '1', 'A', '小辣', 3, 2, '01', 'S01', 'T01'),
  ('T01-0001', '12:05:31', 'K1A', NULL,   '炒青菜',   'IT', 2, 180, 360, '1', 'A', '', 3, 3, '01', 'S01', 'T01'),
  ('T01-0001', '12:05:31', 'K2B', NULL,   '涼拌黃瓜', 'IT', 1, 120, 120, '1', 'B', '', 4, 4, '01', 'S01', 'T01'),
  ('T01-0001', '12:05:31', 'K3C', NULL,   '烏龍茶',   'IT', 4,  60, 240, '1', 'C', '去冰', 5, 5, '01', 'S01', 'T01'),
  ('T02-0001', '12:07:02', 'K1A', NULL,   '麻婆豆腐', 'IT', 1, 200, 200, '1', 'A', '', 3, 1, '01', 'S01', 'T02'),
  ('T02-0001', '12:07:02', 'K3C', NULL,   '檸檬汁',   'IT', 2,  80, 160, '1', 'C', '', 5, 2, '01', 'S01', 'T02'),
  ('T02-0001', '12:07:02', 'K4D', NULL,   '牛肉麵',   'IT', 2, 160, 320, '1', 'A', '', 6, 3, '01', 'S01', 'T02'),
  ('T05-0001', '12:09:45', 'K2B', NULL,   '皮蛋豆腐', 'IT', 1, 150, 150, '1', 'B', '', 4, 1, '01', 'S01', 'T05'),
  ('T05-0001', '12:09:45', 'K2B', NULL,   '^生日快樂', 'IT', 1,   0,   0, '1', 'B', '', 4, 2, '01', 'S01', 'T05'),
  ('T05-0001', '12:09:45', 'K1A', NULL,   '三杯雞',   'IT', 1, 320, 320, '1', 'A', '', 3, 3, '01', 'S01', 'T05'),
  ('T05-0001', '12:09:45', 'K5E', NULL,   '生日蛋糕', 'IT', 1, 600, 600, '1', 'E', '寫字', 7, 4, '01', 'S01', 'T05'),
  ('T05-0001', '12:09:45', 'K5E', NULL,   '^蠟燭',    'IT', 1,   0,   0, '1', 'E', '', 7, 5, '01', 'S01', 'T05'),
  ('T02-0001', '12:07:02', 'K6F', NULL,   '珍珠奶茶', 'IT', 2,  65, 130, '1', 'F', '少冰', 8, 4, '01', 'S01', 'T02'),
  ('T02-0001', '12:07:02', 'K6F', NULL,   '加珍珠',   'A1', 1,  10,  10, '1', 'F', '', 8, 5, '01', 'S01', 'T02'),
  ('T02-0001', '12:07:02', 'K6F', NULL,   '紅茶',     'IT', 1,  40,  40, '1', 'F', '', 8, 6, '01', 'S01', 'T02');

-- A closed order: never queued.
INSERT INTO ORDERI (OrderPID, OrderTime, KPort, KPMark, ItemName, ItemType, Qty, Price, Amt, ServType, RefKPType,
                    TypeNo, ListNo, StoreID, OrderUserID, TblName, OPDate) VALUES
  ('T09-0001', '11:30:00', 'K1A', NULL, '牛肉麵', 'IT', 1, 180, 180, '1', 'A', 3, 1, '01', 'S01', 'T09',
   date('now', 'localtime'));
