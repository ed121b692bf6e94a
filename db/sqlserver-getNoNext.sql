-- The number-series procedure for SQL Server: draws the next number of the
-- series (NoCode, NoBy) from table xxNO. A new series hands out 1 and keeps
-- 2; an existing one hands out its NoNext and keeps NoNext + 1. The row is
-- read under an update lock held to the end of the transaction, so two
-- stations never get the same number, also for a new series.
-- The text is the qualifier, then "-001" ... "-999", then "1000" and up.
-- Load with: sqlcmd -i db/sqlserver-getNoNext.sql
IF OBJECT_ID('getNoNext', 'P') IS NOT NULL DROP PROCEDURE getNoNext;
GO
CREATE PROCEDURE getNoNext
  @pNoCode VARCHAR(20),
  @pNoBy   VARCHAR(20),
  @pNoStr  VARCHAR(40) OUTPUT,
  @pNoNext INT OUTPUT
AS
BEGIN
  SET NOCOUNT ON;
  SET XACT_ABORT ON;
  BEGIN TRANSACTION;
    SET @pNoNext = NULL;
    SELECT @pNoNext = NoNext FROM xxNO WITH (UPDLOCK, HOLDLOCK)
     WHERE NoCode = @pNoCode AND NoBy = @pNoBy;
    IF @pNoNext IS NULL
    BEGIN
      SET @pNoNext = 1;
      INSERT INTO xxNO (NoCode, NoBy, NoNext, FileDate, UpdDate)
      VALUES (@pNoCode, @pNoBy, 2, getDate(), getDate());
    END
    ELSE
      UPDATE xxNO SET NoNext = @pNoNext + 1, UpdDate = getDate()
       WHERE NoCode = @pNoCode AND NoBy = @pNoBy;
  COMMIT TRANSACTION;
  SET @pNoStr = @pNoBy + CASE WHEN @pNoNext > 999
                              THEN CAST(@pNoNext AS VARCHAR(12))
                              ELSE '-' + RIGHT('000' + CAST(@pNoNext AS VARCHAR(12)), 3) END;
END
GO
