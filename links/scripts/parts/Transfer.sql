SET NOCOUNT ON

-- The plan: the whole transfer is worked out here, once, from the log and the attendance rows as
-- they stand, and answered with its steps; the batch after GO writes one step each time it runs.
-- The rows are those of taking every punch in time order, as the link reads it: the active
-- person of the card; nothing when the person already has a row at that date and time; else a
-- row, directed as the rows on that date say when its step is written, a link's among them.
-- Texts are held in the current database's collation, as the variables of a punch-by-punch
-- transfer would be, and compared with the product's columns through their bytes, so that the
-- product's own collation decides and an index of its table can be sought.
IF OBJECT_ID(N'tempdb..#TransferEvent') IS NOT NULL DROP TABLE #TransferEvent
IF OBJECT_ID(N'tempdb..#TransferStep') IS NOT NULL DROP TABLE #TransferStep
IF OBJECT_ID(N'tempdb..#TransferMinute') IS NOT NULL DROP TABLE #TransferMinute
IF OBJECT_ID(N'tempdb..#TransferPunch') IS NOT NULL DROP TABLE #TransferPunch
IF OBJECT_ID(N'tempdb..#TransferRow') IS NOT NULL DROP TABLE #TransferRow

-- Only punches on or after this date of the product's calendar are copied; null: the whole log.
DECLARE @FirstDate varchar(10)
SET @FirstDate = NULL

-- The log is read once, before anything else is made: a database without it leaves nothing
-- behind. Seq is the order the punches are taken in; PunchRank numbers the punch times, so that
-- a step holds whole punch times. A value the link could not take leaves the punch without a
-- card, and so without a row.
:r $(Punches)Transfer.sql
SELECT ROW_NUMBER() OVER (ORDER BY $(PunchOrder)) AS Seq,
       DENSE_RANK() OVER (ORDER BY $(PunchTime)) AS PunchRank, CONVERT(int, NULL) AS Step,
       Card, Device, PunchedAt, xDate, xTime, CONVERT(int, NULL) AS Person
INTO #TransferEvent
FROM
:r $(Punches)Read.sql
CREATE UNIQUE CLUSTERED INDEX IX_TransferEvent_Seq ON #TransferEvent (Seq)

CREATE TABLE #TransferStep (
    Step int NOT NULL PRIMARY KEY, FromEvent int NULL, ToEvent int NULL, Events int NOT NULL,
    Present int NOT NULL, Done bit NOT NULL)
CREATE TABLE #TransferPunch (
    Seq int NOT NULL, Person int NOT NULL, Present bit NOT NULL, xDate $(DateType) COLLATE DATABASE_DEFAULT NULL,
    xTime $(TimeType) COLLATE DATABASE_DEFAULT NULL, Step int NOT NULL)
CREATE TABLE #TransferRow (
    Seq int NOT NULL, Step int NOT NULL, Card $(CardType) NULL, Device $(DeviceType) NULL,
    Person int NOT NULL, xDate $(DateType) COLLATE DATABASE_DEFAULT NULL,
    xTime $(TimeType) COLLATE DATABASE_DEFAULT NULL)

:r $(PersonOfCard)
:r $(TimesOf)

IF @FirstDate IS NOT NULL
    DELETE FROM #TransferEvent WHERE xDate IS NULL OR xDate < @FirstDate

-- A step is 5000 consecutive punch times, so the events of one punch time share a step.
UPDATE e SET Step = Ranked.Step
FROM #TransferEvent AS e
JOIN (SELECT Seq, (DENSE_RANK() OVER (ORDER BY PunchRank) - 1) / 5000 AS Step
      FROM #TransferEvent) AS Ranked ON Ranked.Seq = e.Seq

INSERT INTO #TransferStep (Step, FromEvent, ToEvent, Events, Present, Done)
SELECT Step, MIN(Seq), MAX(Seq), COUNT(*), 0, 0 FROM #TransferEvent GROUP BY Step

-- The first punch of each person, date and time gives the row its card, device and step; a
-- punch without a date or a time has no day to be written in.
INSERT INTO #TransferPunch (Seq, Person, Present, xDate, xTime, Step)
SELECT Seq, Person, 0, xDate, xTime, Step
FROM (SELECT Seq, Person, xDate, xTime, Step,
             ROW_NUMBER() OVER (PARTITION BY Person, xDate, xTime ORDER BY Seq) AS Nth
      FROM #TransferEvent
      WHERE Person IS NOT NULL AND xDate IS NOT NULL AND xTime IS NOT NULL) AS Punches
WHERE Nth = 1

-- A punch whose row is there already is not written again; each step counts its own.
UPDATE #TransferPunch SET Present = 1
WHERE EXISTS (SELECT * FROM $(AttendanceTable) AS io
              WHERE io.$(PersonRef) = #TransferPunch.Person
                    AND io.xDate = CONVERT($(DateType), CONVERT(varbinary(20), #TransferPunch.xDate))
                    AND io.xTime = CONVERT($(TimeType), CONVERT(varbinary(24), #TransferPunch.xTime)))

UPDATE s SET Present = (SELECT COUNT(*) FROM #TransferPunch AS p
                        WHERE p.Step = s.Step AND p.Present = 1)
FROM #TransferStep AS s

INSERT INTO #TransferRow (Seq, Step, Card, Device, Person, xDate, xTime)
SELECT p.Seq, p.Step, e.Card, e.Device, p.Person, p.xDate, p.xTime
FROM #TransferPunch AS p
JOIN #TransferEvent AS e ON e.Seq = p.Seq
WHERE p.Present = 0
CREATE CLUSTERED INDEX IX_TransferRow_Step ON #TransferRow (Step)

DROP TABLE #TransferEvent
DROP TABLE #TransferPunch

SELECT Step, FromEvent, ToEvent, Events FROM #TransferStep ORDER BY Step
GO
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
    -- A row that a link wrote since the plan, for a punch of the same minute, is not written
    -- twice.
    DELETE FROM #TransferRow
    WHERE Step = @Step
        AND EXISTS (SELECT * FROM $(AttendanceTable) AS io
                    WHERE io.$(PersonRef) = #TransferRow.Person
                          AND io.xDate = CONVERT($(DateType), CONVERT(varbinary(20), #TransferRow.xDate))
                          AND io.xTime = CONVERT($(TimeType), CONVERT(varbinary(24), #TransferRow.xTime)))
    SET @Present = @Present + @@ROWCOUNT
    INSERT INTO $(AttendanceTable)
        (Device, Kart, $(PersonRef), xDate, xTime$(TypeColumn), TransferDate, xDelete, User_Ref)
    SELECT Device, Card, Person, xDate, xTime$(TypeColumn), GetDate(), 0, 100100
    FROM (
:r $(RowsOf)
         ) AS New
    ORDER BY Seq
    SET @Rows = @@ROWCOUNT
    UPDATE #TransferStep SET Done = 1 WHERE Step = @Step
    IF NOT EXISTS (SELECT * FROM #TransferStep WHERE Done = 0)
    BEGIN
        DROP TABLE #TransferRow
        DROP TABLE #TransferStep
    END
    SELECT @Events AS Events, @Rows AS Rows, @Present AS Present
END
