1=1
SET NOCOUNT ON

-- The transfer as commit ea2577d held it, before the transfers were composed from one plan, kept
-- to be measured beside today's: only its step also answers with the rows there already (none
-- counted), as the program reads a step now.

-- The plan: the whole transfer is worked out here, once, from the log and the attendance rows as
-- they stand, and answered with its steps; the batch after GO writes one step each time it runs.
-- The rows are those of taking every event in punch-time order: the active person of the card;
-- nothing when the person already has a row at that date and time; else a row, an exit (2) when
-- the person has more entries than exits that date, else an entry (1). Worked out per person and
-- date: the new times in the order of their first events, numbered 1, 2, ... after the existing
-- rows' lead (entries - exits): the first |lead| of them even the count out, then they alternate.
-- Texts are held in the current database's collation, as the variables of a row-by-row transfer
-- would be, and compared in it with the product's columns, whatever collation those have.
IF OBJECT_ID(N'tempdb..#TransferEvent') IS NOT NULL DROP TABLE #TransferEvent
IF OBJECT_ID(N'tempdb..#TransferStep') IS NOT NULL DROP TABLE #TransferStep
IF OBJECT_ID(N'tempdb..#TransferMinute') IS NOT NULL DROP TABLE #TransferMinute
IF OBJECT_ID(N'tempdb..#TransferPunch') IS NOT NULL DROP TABLE #TransferPunch
IF OBJECT_ID(N'tempdb..#TransferLead') IS NOT NULL DROP TABLE #TransferLead
IF OBJECT_ID(N'tempdb..#TransferRow') IS NOT NULL DROP TABLE #TransferRow

-- The log is read once, before anything else is made: a database without it leaves nothing
-- behind. A step is 5000 consecutive punch times, so the events of one second share a step.
-- Minutes count from 1970 like the punch times, rounded down before 1970 too.
SELECT nDateTime, nUserId, nReaderIdn,
       (DENSE_RANK() OVER (ORDER BY nDateTime) - 1) / 5000 AS Step,
       nDateTime / 60 - CASE WHEN nDateTime % 60 < 0 THEN 1 ELSE 0 END AS Minute,
       CONVERT(int, NULL) AS Person
INTO #TransferEvent
FROM TB_EVENT_LOG

CREATE TABLE #TransferStep (
    Step int NOT NULL PRIMARY KEY, FromTime int NULL, ToTime int NULL, Events int NOT NULL,
    Done bit NOT NULL)
CREATE TABLE #TransferMinute (
    Minute int NOT NULL PRIMARY KEY, xTime char(12) COLLATE DATABASE_DEFAULT NULL,
    xDate varchar(10) COLLATE DATABASE_DEFAULT NULL)
CREATE TABLE #TransferPunch (
    Person int NOT NULL, xDate varchar(10) COLLATE DATABASE_DEFAULT NULL,
    xTime char(12) COLLATE DATABASE_DEFAULT NULL, nDateTime int NULL, nUserId int NULL,
    nReaderIdn int NULL, Step int NOT NULL)
CREATE TABLE #TransferLead (
    Person int NOT NULL, xDate varchar(10) COLLATE DATABASE_DEFAULT NULL, Lead int NOT NULL)
CREATE TABLE #TransferRow (
    Step int NOT NULL, nDateTime int NULL, nUserId int NULL, nReaderIdn int NULL,
    Person int NOT NULL, xDate varchar(10) COLLATE DATABASE_DEFAULT NULL,
    xTime char(12) COLLATE DATABASE_DEFAULT NULL, [Type] int NOT NULL)

-- A card matches the person of the lowest key among the active persons whose code, read as an
-- integer, is the card ("0123" is card 123); only digit strings within int are read, behind a
-- CASE, so that no other person's code can make the conversion fail.
UPDATE e SET Person = m.Person
FROM #TransferEvent AS e
JOIN (SELECT Code, MIN(Member_ID) AS Person
      FROM (SELECT Member_ID,
                   CASE WHEN MemberCode <> N''
                             AND MemberCode COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
                             AND LEN(MemberCode) <= 50
                             AND RIGHT(REPLICATE(N'0', 50) + MemberCode, 50)
                                 <= RIGHT(REPLICATE(N'0', 50) + N'2147483647', 50)
                        THEN CONVERT(int, MemberCode) END AS Code
            FROM Meldane.dbo.SMS_Member
            WHERE Disable IS NULL OR Disable = 0) AS Coded
      WHERE Code IS NOT NULL
      GROUP BY Code) AS m ON m.Code = e.nUserId

INSERT INTO #TransferStep (Step, FromTime, ToTime, Events, Done)
SELECT Step, MIN(nDateTime), MAX(nDateTime), COUNT(*), 0 FROM #TransferEvent GROUP BY Step

-- Neither the short time nor the date changes within a minute: each function is called once a
-- minute, with the minute's first event, and cut to the lengths a row-by-row transfer held.
INSERT INTO #TransferMinute (Minute, xTime, xDate)
SELECT Minute, CONVERT(char(12), Meldane.dbo.str_GetShortTime(DATEADD(ss, Moment, '19700101'))),
       CONVERT(varchar(10), Meldane.dbo.Str_MiladiToShamsiStr(DATEADD(ss, Moment, '19700101')))
FROM (SELECT Minute, MIN(nDateTime) AS Moment FROM #TransferEvent
      WHERE Person IS NOT NULL GROUP BY Minute) AS Minutes

-- The first event of each person, date and time gives the row its device and its step.
INSERT INTO #TransferPunch (Person, xDate, xTime, nDateTime, nUserId, nReaderIdn, Step)
SELECT Person, xDate, xTime, nDateTime, nUserId, nReaderIdn, Step
FROM (SELECT e.Person, mi.xDate, mi.xTime, e.nDateTime, e.nUserId, e.nReaderIdn, e.Step,
             ROW_NUMBER() OVER (PARTITION BY e.Person, mi.xDate, mi.xTime
                                ORDER BY e.nDateTime, e.nReaderIdn) AS Nth
      FROM #TransferEvent AS e JOIN #TransferMinute AS mi ON mi.Minute = e.Minute
      WHERE e.Person IS NOT NULL) AS Punches
WHERE Nth = 1

INSERT INTO #TransferLead (Person, xDate, Lead)
SELECT p.Person, p.xDate, SUM(CASE io.[Type] WHEN 1 THEN 1 WHEN 2 THEN -1 ELSE 0 END)
FROM (SELECT DISTINCT Person, xDate FROM #TransferPunch) AS p
JOIN Meldane.dbo.tbl_IO AS io
  ON io.Member_Ref = p.Person AND io.xDate = p.xDate COLLATE DATABASE_DEFAULT
GROUP BY p.Person, p.xDate

DELETE FROM #TransferPunch
WHERE EXISTS (SELECT * FROM Meldane.dbo.tbl_IO AS io
              WHERE io.Member_Ref = #TransferPunch.Person
                    AND io.xDate = #TransferPunch.xDate COLLATE DATABASE_DEFAULT
                    AND io.xTime = #TransferPunch.xTime COLLATE DATABASE_DEFAULT)

INSERT INTO #TransferRow (Step, nDateTime, nUserId, nReaderIdn, Person, xDate, xTime, [Type])
SELECT Step, nDateTime, nUserId, nReaderIdn, Person, xDate, xTime,
       CASE WHEN Nth <= ABS(Lead) THEN CASE WHEN Lead > 0 THEN 2 ELSE 1 END
            WHEN (Nth - ABS(Lead)) % 2 = 1 THEN 1
            ELSE 2 END
FROM (SELECT p.Step, p.nDateTime, p.nUserId, p.nReaderIdn, p.Person, p.xDate, p.xTime,
             ROW_NUMBER() OVER (PARTITION BY p.Person, p.xDate
                                ORDER BY p.nDateTime, p.nReaderIdn) AS Nth,
             ISNULL(d.Lead, 0) AS Lead
      FROM #TransferPunch AS p
      LEFT JOIN #TransferLead AS d ON d.Person = p.Person AND d.xDate = p.xDate) AS Numbered
CREATE CLUSTERED INDEX IX_TransferRow_Step ON #TransferRow (Step)

DROP TABLE #TransferEvent
DROP TABLE #TransferMinute
DROP TABLE #TransferPunch
DROP TABLE #TransferLead

SELECT Step, FromTime, ToTime, Events FROM #TransferStep ORDER BY Step
GO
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
    SELECT nReaderIdn, nUserId, Person, xDate, xTime, [Type], GetDate(), 0, 100100
    FROM #TransferRow
    WHERE Step = @Step
        -- A row that a link wrote since the plan, for a punch of the same minute, is not
        -- written twice.
        AND NOT EXISTS (SELECT * FROM Meldane.dbo.tbl_IO AS io
                        WHERE io.Member_Ref = #TransferRow.Person
                              AND io.xDate = #TransferRow.xDate COLLATE DATABASE_DEFAULT
                              AND io.xTime = #TransferRow.xTime COLLATE DATABASE_DEFAULT)
    ORDER BY nDateTime, nReaderIdn
    SET @Rows = @@ROWCOUNT
    UPDATE #TransferStep SET Done = 1 WHERE Step = @Step
    IF NOT EXISTS (SELECT * FROM #TransferStep WHERE Done = 0)
    BEGIN
        DROP TABLE #TransferRow
        DROP TABLE #TransferStep
    END
    SELECT @Events AS Events, @Rows AS Rows, 0 AS Present
END
