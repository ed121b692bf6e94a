-- The demo's message database (INI key VXMSG): the table the start-up opens.
CREATE TABLE Msg (
  MsgID        VARCHAR(30) NOT NULL PRIMARY KEY,
  Msg          VARCHAR(255)
);
