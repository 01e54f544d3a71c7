-- One step: the next one not yet written, in one statement, so that it is written whole or not
-- at all. Answers with its events, the rows it wrote and the rows that were there already.
SET NOCOUNT ON
DECLARE @Step int
DECLARE @Events int
DECLARE @Rows int
DECLARE @Present int
SELECT TOP 1 @Step = Step, @Events = Events, @Present = Present
FROM #TransferStep WHERE Done = 0 ORDER BY Step
IF @Step IS NULL
    RAISERROR(N'The transfer has no step left to write.', 16, 1)
ELSE
BEGIN
    -- The rows the step's days hold as it is written, a link's among them, read in one pass: for
    -- each of the step's rows, the lead of its day (entries - exits) and whether its time is
    -- there. A row that a link wrote since the plan, for a punch of the same minute, is not
    -- written twice.
    DELETE FROM #TransferHeld
    INSERT INTO #TransferHeld (Seq, Lead, Present)
    SELECT r.Seq, SUM(CASE io.[Type] WHEN 1 THEN 1 WHEN 2 THEN -1 ELSE 0 END),
           MAX(CASE WHEN io.xTime = CONVERT(char(12), CONVERT(varbinary(24), r.xTime))
                    THEN 1 ELSE 0 END)
    FROM #TransferRow AS r
    JOIN Meldane.dbo.tbl_IO AS io
      ON io.Member_Ref = r.Person
         AND io.xDate = CONVERT(varchar(10), CONVERT(varbinary(20), r.xDate))
    WHERE r.Step = @Step
    GROUP BY r.Seq
    DELETE FROM #TransferRow
    WHERE Step = @Step AND Seq IN (SELECT Seq FROM #TransferHeld WHERE Present = 1)
    SET @Present = @Present + @@ROWCOUNT
    -- The step's rows, entry and exit alternating by the lead of their day as it stands now, so
    -- that a row a link wrote since the plan is counted too: the new times in the order of their
    -- first punches, numbered 1, 2, ...: the first |lead| of them even the count out, then they
    -- alternate.
    INSERT INTO Meldane.dbo.tbl_IO
        (Device, Kart, Member_Ref, xDate, xTime, [Type], TransferDate, xDelete, User_Ref)
    SELECT Device, Card, Person, xDate, xTime,
           CASE WHEN Nth <= ABS(Lead) THEN CASE WHEN Lead > 0 THEN 2 ELSE 1 END
                WHEN (Nth - ABS(Lead)) % 2 = 1 THEN 1
                ELSE 2 END, GetDate(), 0, 100100
    FROM (SELECT r.Seq, r.Card, r.Device, r.Person, r.xDate, r.xTime,
                 ROW_NUMBER() OVER (PARTITION BY r.Person, r.xDate ORDER BY r.Seq) AS Nth,
                 ISNULL(Held.Lead, 0) AS Lead
          FROM #TransferRow AS r
          LEFT JOIN #TransferHeld AS Held ON Held.Seq = r.Seq
          WHERE r.Step = @Step) AS Numbered
    ORDER BY Seq
    SET @Rows = @@ROWCOUNT
    UPDATE #TransferStep SET Done = 1 WHERE Step = @Step
    IF NOT EXISTS (SELECT * FROM #TransferStep WHERE Done = 0)
    BEGIN
        DROP TABLE #TransferRow
        DROP TABLE #TransferStep
        DROP TABLE #TransferHeld
    END
    SELECT @Events AS Events, @Rows AS Rows, @Present AS Present
END