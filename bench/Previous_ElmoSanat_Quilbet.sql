1=1
-- The transfer as commit 819ae5c held it, before each distinct stored card was checked once,
-- kept to be measured beside today's.

-- The staging table holds what the device software wrote into it since it was made. As its
-- link: Disable is not tested, only a student who has left is refused.
SET NOCOUNT ON

-- The plan: the whole transfer is worked out here, once, from the log and the attendance rows as
-- they stand, and answered with its steps; the batch after GO writes one step each time it runs.
-- The rows are those of taking every punch in time order, as the link reads it: the active
-- person of the card; nothing when the person already has a row at that date and time; else a
-- row, directed as the rows on that date say when its step is written, a link's among them.
-- Texts are held in the current database's collation, as the variables of a punch-by-punch
-- transfer would be, and compared with the product's columns through their bytes, so that the
-- product's own collation decides and an index of its table can be sought. Each table the plan
-- meets the punches with is keyed by a value the punches hold as it is, so that every join can
-- be made by hashing or merging rather than by trying each pair.
IF OBJECT_ID(N'tempdb..#TransferEvent') IS NOT NULL DROP TABLE #TransferEvent
IF OBJECT_ID(N'tempdb..#TransferStep') IS NOT NULL DROP TABLE #TransferStep
IF OBJECT_ID(N'tempdb..#TransferCard') IS NOT NULL DROP TABLE #TransferCard
IF OBJECT_ID(N'tempdb..#TransferDayMinute') IS NOT NULL DROP TABLE #TransferDayMinute
IF OBJECT_ID(N'tempdb..#TransferDay') IS NOT NULL DROP TABLE #TransferDay
IF OBJECT_ID(N'tempdb..#TransferRow') IS NOT NULL DROP TABLE #TransferRow
IF OBJECT_ID(N'tempdb..#TransferHeld') IS NOT NULL DROP TABLE #TransferHeld

-- Only punches on or after this date of the product's calendar are copied; null: the whole log.
DECLARE @FirstDate varchar(10)
SET @FirstDate = NULL

-- The log is read once, before anything else is made: a database without it leaves nothing
-- behind. Seq is the order the punches are taken in; a step is 5000 consecutive punch times, so
-- that the events of one punch time share a step. A value the link could not take leaves the
-- punch without a card, and so without a row.
-- A log holds few distinct pairs of the values the read checks, and their checks are most of what
-- reading it costs: each distinct pair is checked and converted once, by the link's own read, and
-- every punch takes its pair's answer. Values equal in a binary collation are alike to the read,
-- which trims them.
IF OBJECT_ID(N'tempdb..#TransferStored') IS NOT NULL DROP TABLE #TransferStored
IF OBJECT_ID(N'tempdb..#TransferPair') IS NOT NULL DROP TABLE #TransferPair
SELECT Id, Card, [Date],
       DENSE_RANK() OVER (ORDER BY Device COLLATE Latin1_General_BIN2,
                                   [Time] COLLATE Latin1_General_BIN2) AS Pair,
       Device, [Time]
INTO #TransferStored
FROM ClockRecord
-- The read's row is the pair's number, and its card one that every card check takes: the reader
-- comes out only where the pair fits. Each punch's own card is checked with its pair below.
SELECT Id AS Pair, Device, xTime
INTO #TransferPair
FROM
-- The staging rows carry the Persian date and the short time of each punch.
(SELECT Id, CONVERT(datetime, NULL) AS PunchedAt,
        CASE WHEN Fits = 1 THEN CONVERT(bigint, CardText) END AS Card,
        CASE WHEN Fits = 1 THEN CONVERT(int, DeviceText) END AS Device,
        CONVERT(nvarchar(10), StagedDate) COLLATE DATABASE_DEFAULT AS xDate,
        CONVERT(char(5), StagedTime) COLLATE DATABASE_DEFAULT AS xTime
 FROM (SELECT Id, DeviceText, CardText, StagedDate, StagedTime,
              CASE WHEN
            DeviceText <> N'' AND DeviceText COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
            AND RIGHT(REPLICATE(N'0', 50) + DeviceText, 50)
                <= RIGHT(REPLICATE(N'0', 50) + N'2147483647', 50)
            AND CardText <> N'' AND CardText COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%' AND RIGHT(REPLICATE(N'0', 50) + CardText, 50) <= RIGHT(REPLICATE(N'0', 50) + N'9223372036854775807', 50)
            AND
            StagedTime COLLATE Latin1_General_BIN2 LIKE '[0-2][0-9]:[0-5][0-9]'
            AND StagedTime <= '23:59'
              THEN 1 ELSE 0 END AS Fits
       FROM (SELECT Id, LTRIM(RTRIM(Device)) AS DeviceText, LTRIM(RTRIM(Card)) AS CardText,
                    [Date] AS StagedDate, [Time] AS StagedTime
             FROM (SELECT Pair AS Id, MIN(Device) AS Device, N'0' AS Card, N'' AS [Date], MIN([Time]) AS [Time] FROM #TransferStored GROUP BY Pair) AS Pairs) AS Stored) AS Checked) AS Punches
SELECT ROW_NUMBER() OVER (ORDER BY xDate, xTime, Id) AS Seq,
       (DENSE_RANK() OVER (ORDER BY xDate, xTime) - 1) / 5000 AS Step,
       Card, Device, xDate, xTime, CONVERT(int, NULL) AS Person
INTO #TransferEvent
FROM
-- Each punch with its pair's reader and short time, its card checked and converted as the read
-- does, and its date converted as the read converts it; a punch whose pair or card does not fit
-- has neither card nor reader.
(SELECT Stored.Id,
        CASE WHEN Fitting.Device IS NOT NULL AND LTRIM(RTRIM(Card)) <> N'' AND LTRIM(RTRIM(Card)) COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%' AND RIGHT(REPLICATE(N'0', 50) + LTRIM(RTRIM(Card)), 50) <= RIGHT(REPLICATE(N'0', 50) + N'9223372036854775807', 50)
             THEN CONVERT(bigint, LTRIM(RTRIM(Card))) END AS Card,
        CASE WHEN LTRIM(RTRIM(Card)) <> N'' AND LTRIM(RTRIM(Card)) COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%' AND RIGHT(REPLICATE(N'0', 50) + LTRIM(RTRIM(Card)), 50) <= RIGHT(REPLICATE(N'0', 50) + N'9223372036854775807', 50) THEN Fitting.Device END AS Device,
        CONVERT(nvarchar(10), Stored.[Date]) COLLATE DATABASE_DEFAULT AS xDate,
        Fitting.xTime
 FROM #TransferStored AS Stored
 JOIN #TransferPair AS Fitting ON Fitting.Pair = Stored.Pair) AS Punches

-- A card matches the person of the lowest key among the active persons whose code is the card
-- as text, compared in the code column's own collation, as the link compares it. Each card is
-- looked up once, by its bytes, and the punches meet the persons by the card as they hold it (a
-- text in its binary collation, which tells apart all that any collation does).
CREATE TABLE #TransferCard (Card bigint  NOT NULL PRIMARY KEY, Person int NOT NULL)
INSERT INTO #TransferCard (Card, Person)
SELECT Cards.Card, MIN(People.Student_ID)
FROM (SELECT DISTINCT Card  AS Card FROM #TransferEvent WHERE Card IS NOT NULL)
         AS Cards
JOIN Quilbet.dbo.Ans_Student AS People
  ON People.KartNumber = CONVERT(nvarchar(50), CONVERT(varbinary(100), CAST(Cards.Card AS nvarchar(50))))
WHERE (People.OutputDate IS NULL OR People.OutputDate = 0)
GROUP BY Cards.Card
UPDATE e SET Person = Found.Person
FROM #TransferEvent AS e
JOIN #TransferCard AS Found ON Found.Card = e.Card 
DROP TABLE #TransferCard
-- The pairs are done with.
DROP TABLE #TransferStored
DROP TABLE #TransferPair
-- Each punch came with its date and short time.

-- A step's events are those it copies: from the first date on, some steps hold fewer.
IF @FirstDate IS NOT NULL
    DELETE FROM #TransferEvent WHERE xDate IS NULL OR xDate < @FirstDate

CREATE TABLE #TransferStep (
    Step int NOT NULL PRIMARY KEY, FromEvent int NULL, ToEvent int NULL, Events int NOT NULL,
    Present int NOT NULL, Done bit NOT NULL)
INSERT INTO #TransferStep (Step, FromEvent, ToEvent, Events, Present, Done)
SELECT Step, MIN(Seq), MAX(Seq), COUNT(*), 0, 0 FROM #TransferEvent GROUP BY Step

-- The first punch of each person, date and time gives the row its card, device and step; a
-- punch without a date or a time has no day to be written in.
CREATE TABLE #TransferRow (
    Seq int NOT NULL, Step int NOT NULL, Card bigint NULL, Device int NULL,
    Person int NOT NULL, xDate nvarchar(10) COLLATE DATABASE_DEFAULT NULL,
    xTime char(5) COLLATE DATABASE_DEFAULT NULL)
INSERT INTO #TransferRow (Seq, Step, Card, Device, Person, xDate, xTime)
SELECT Seq, Step, Card, Device, Person, xDate, xTime
FROM (SELECT Seq, Step, Card, Device, Person, xDate, xTime,
             ROW_NUMBER() OVER (PARTITION BY Person, xDate, xTime ORDER BY Seq) AS Nth
      FROM #TransferEvent
      WHERE Person IS NOT NULL AND xDate IS NOT NULL AND xTime IS NOT NULL) AS Punches
WHERE Nth = 1
CREATE CLUSTERED INDEX IX_TransferRow_Step ON #TransferRow (Step)
CREATE TABLE #TransferHeld (Seq int NOT NULL PRIMARY KEY, Lead int NOT NULL, Present int NOT NULL)

-- A punch whose row is there already is not written again; each step counts its own: its first
-- punches less those left to write.
UPDATE s SET Present = Firsts.Punches
FROM #TransferStep AS s
JOIN (SELECT Step, COUNT(*) AS Punches FROM #TransferRow GROUP BY Step) AS Firsts
  ON Firsts.Step = s.Step
DELETE FROM #TransferRow
WHERE EXISTS (SELECT * FROM Quilbet.dbo.Ans_IO AS io
              WHERE io.Student_Ref = #TransferRow.Person
                    AND io.xDate = CONVERT(nvarchar(10), CONVERT(varbinary(20), #TransferRow.xDate))
                    AND io.xTime = CONVERT(char(5), CONVERT(varbinary(24), #TransferRow.xTime)))
UPDATE s SET Present = s.Present - Unwritten.Punches
FROM #TransferStep AS s
JOIN (SELECT Step, COUNT(*) AS Punches FROM #TransferRow GROUP BY Step) AS Unwritten
  ON Unwritten.Step = s.Step

DROP TABLE #TransferEvent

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
    -- The rows the step's days hold as it is written, a link's among them, read in one pass: for
    -- each of the step's rows, the lead of its day (entries - exits) and whether its time is
    -- there. A row that a link wrote since the plan, for a punch of the same minute, is not
    -- written twice.
    DELETE FROM #TransferHeld
    INSERT INTO #TransferHeld (Seq, Lead, Present)
    SELECT r.Seq, SUM(CASE io.[Type] WHEN 1 THEN 1 WHEN 2 THEN -1 ELSE 0 END),
           MAX(CASE WHEN io.xTime = CONVERT(char(5), CONVERT(varbinary(24), r.xTime))
                    THEN 1 ELSE 0 END)
    FROM #TransferRow AS r
    JOIN Quilbet.dbo.Ans_IO AS io
      ON io.Student_Ref = r.Person
         AND io.xDate = CONVERT(nvarchar(10), CONVERT(varbinary(20), r.xDate))
    WHERE r.Step = @Step
    GROUP BY r.Seq
    DELETE FROM #TransferRow
    WHERE Step = @Step AND Seq IN (SELECT Seq FROM #TransferHeld WHERE Present = 1)
    SET @Present = @Present + @@ROWCOUNT
    -- The step's rows, entry and exit alternating by the lead of their day as it stands now, so
    -- that a row a link wrote since the plan is counted too: the new times in the order of their
    -- first punches, numbered 1, 2, ...: the first |lead| of them even the count out, then they
    -- alternate.
    INSERT INTO Quilbet.dbo.Ans_IO
        (Device, Kart, Student_Ref, xDate, xTime, [Type], TransferDate, xDelete, User_Ref)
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
