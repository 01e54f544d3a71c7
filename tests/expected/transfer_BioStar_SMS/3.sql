-- One step: the next one not yet written, in one statement, so that it is written whole or not
-- at all. Answers with its events and the rows it wrote.
SET NOCOUNT ON
DECLARE @Step int
DECLARE @Events int
DECLARE @Rows int
SELECT TOP 1 @Step = Step, @Events = Events FROM #TransferStep WHERE Done = 0 ORDER BY Step
IF @Step IS NULL
    RAISERROR(N'The transfer has no step left to write.', 16, 1)
ELSE
BEGIN
    INSERT INTO Meldane.dbo.tbl_IO
        (Device, Kart, Member_Ref, xDate, xTime, [Type], TransferDate, xDelete, User_Ref)
    SELECT Device, Card, Person, xDate, xTime, [Type], GetDate(), 0, 100100
    FROM #TransferRow
    WHERE Step = @Step
        -- A row that a link wrote since the plan, for a punch of the same minute, is not
        -- written twice.
        AND NOT EXISTS (SELECT * FROM Meldane.dbo.tbl_IO AS io
                        WHERE io.Member_Ref = #TransferRow.Person
                              AND io.xDate = CONVERT(varchar(10), CONVERT(varbinary(20), #TransferRow.xDate))
                              AND io.xTime = CONVERT(char(12), CONVERT(varbinary(24), #TransferRow.xTime)))
    ORDER BY Seq
    SET @Rows = @@ROWCOUNT
    UPDATE #TransferStep SET Done = 1 WHERE Step = @Step
    IF NOT EXISTS (SELECT * FROM #TransferStep WHERE Done = 0)
    BEGIN
        DROP TABLE #TransferRow
        DROP TABLE #TransferStep
    END
    SELECT @Events AS Events, @Rows AS Rows
END