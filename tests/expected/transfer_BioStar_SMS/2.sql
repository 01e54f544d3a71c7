use [BioStar] 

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
-- The card is read as an int and the short time held in twelve characters, as the transfer
-- always held them.
-- A day counts 86400 seconds from 1970 like the punch times, rounded down before 1970 too, and
-- its minutes from its midnight.
SELECT ROW_NUMBER() OVER (ORDER BY nDateTime, nReaderIdn) AS Seq,
       (DENSE_RANK() OVER (ORDER BY nDateTime) - 1) / 5000 AS Step,
       Card, Device, xDate, xTime, CONVERT(int, NULL) AS Person, nDateTime AS Moment, nDateTime / 86400 - CASE WHEN nDateTime % 86400 < 0 THEN 1 ELSE 0 END AS Day, (nDateTime % 86400 + 86400) % 86400 / 60 AS DayMinute
INTO #TransferEvent
FROM
-- nDateTime counts seconds from 1970-01-01 00:00, with no time-zone shift.
(SELECT nDateTime, nReaderIdn, CONVERT(int, nUserId) AS Card,
        CONVERT(int, nReaderIdn) AS Device, DATEADD(ss, nDateTime, '19700101') AS PunchedAt,
        CONVERT(varchar(10), NULL) COLLATE DATABASE_DEFAULT AS xDate,
        CONVERT(char(12), NULL) COLLATE DATABASE_DEFAULT AS xTime
 FROM TB_EVENT_LOG) AS Punches

-- A card matches the person of the lowest key among the active persons whose code, read as an
-- integer, is the card ("0123" is card 123); only digit strings within int are read, behind a
-- CASE, so that no other person's code can make the conversion fail.
UPDATE e SET Person = Found.Person
FROM #TransferEvent AS e
JOIN (SELECT Code, MIN(Member_ID) AS Person
      FROM (SELECT People.Member_ID,
                   CASE WHEN People.MemberCode <> N''
                             AND People.MemberCode COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
                             AND LEN(People.MemberCode) <= 50
                             AND RIGHT(REPLICATE(N'0', 50) + People.MemberCode, 50)
                                 <= RIGHT(REPLICATE(N'0', 50) + N'2147483647', 50)
                        THEN CONVERT(int, People.MemberCode) END AS Code
            FROM Meldane.dbo.SMS_Member AS People
            WHERE (People.Disable IS NULL OR People.Disable = 0)) AS Coded
      WHERE Code IS NOT NULL
      GROUP BY Code) AS Found ON Found.Code = e.Card
-- The short time of a punch is that of its minute of the day and the date that of its day: each
-- function is called once for each minute of the day and once for each day that holds a punch
-- of a person, with the first such punch, and cut to the lengths the link holds them in.
CREATE TABLE #TransferDayMinute (
    DayMinute int NOT NULL PRIMARY KEY, xTime char(12) COLLATE DATABASE_DEFAULT NULL)
INSERT INTO #TransferDayMinute (DayMinute, xTime)
SELECT DayMinute, CONVERT(char(12), Meldane.dbo.str_GetShortTime(DATEADD(ss, FirstMoment, '19700101')))
FROM (SELECT DayMinute, MIN(Moment) AS FirstMoment
      FROM #TransferEvent
      WHERE Person IS NOT NULL AND DayMinute IS NOT NULL
      GROUP BY DayMinute) AS Minutes
CREATE TABLE #TransferDay (
    Day int NOT NULL PRIMARY KEY, xDate varchar(10) COLLATE DATABASE_DEFAULT NULL)
INSERT INTO #TransferDay (Day, xDate)
SELECT Day, CONVERT(varchar(10), Meldane.dbo.Str_MiladiToShamsiStr(DATEADD(ss, FirstMoment, '19700101')))
FROM (SELECT Day, MIN(Moment) AS FirstMoment
      FROM #TransferEvent
      WHERE Person IS NOT NULL AND Day IS NOT NULL
      GROUP BY Day) AS Days
UPDATE e SET xTime = Minutes.xTime, xDate = Days.xDate
FROM #TransferEvent AS e
JOIN #TransferDayMinute AS Minutes ON Minutes.DayMinute = e.DayMinute
JOIN #TransferDay AS Days ON Days.Day = e.Day
WHERE e.Person IS NOT NULL
DROP TABLE #TransferDayMinute
DROP TABLE #TransferDay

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
    Seq int NOT NULL, Step int NOT NULL, Card int NULL, Device int NULL,
    Person int NOT NULL, xDate varchar(10) COLLATE DATABASE_DEFAULT NULL,
    xTime char(12) COLLATE DATABASE_DEFAULT NULL)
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
WHERE EXISTS (SELECT * FROM Meldane.dbo.tbl_IO AS io
              WHERE io.Member_Ref = #TransferRow.Person
                    AND io.xDate = CONVERT(varchar(10), CONVERT(varbinary(20), #TransferRow.xDate))
                    AND io.xTime = CONVERT(char(12), CONVERT(varbinary(24), #TransferRow.xTime)))
UPDATE s SET Present = s.Present - Unwritten.Punches
FROM #TransferStep AS s
JOIN (SELECT Step, COUNT(*) AS Punches FROM #TransferRow GROUP BY Step) AS Unwritten
  ON Unwritten.Step = s.Step

DROP TABLE #TransferEvent

SELECT Step, FromEvent, ToEvent, Events FROM #TransferStep ORDER BY Step