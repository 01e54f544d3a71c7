:setvar CardType nvarchar(50)
:setvar CardCollation "COLLATE Latin1_General_BIN2"
:setvar DeviceType nvarchar(50)
:setvar DateType nvarchar(10)
:setvar TimeType varchar(5)
:setvar PersonOfCard PersonOfText.sql
:setvar TimesOf PairTimes.sql
:setvar MomentColumns ""
:setvar EventsOf ClockEvents.sql
:r ClockTexts.sql
-- A log holds few distinct minutes and readers, and their checks are what reading it costs: each
-- distinct pair is checked and converted once, by the link's own read, and every punch takes its
-- pair's answer. Pairs equal in a binary collation are alike to the read, which trims them.
IF OBJECT_ID(N'tempdb..#TransferStored') IS NOT NULL DROP TABLE #TransferStored
IF OBJECT_ID(N'tempdb..#TransferPair') IS NOT NULL DROP TABLE #TransferPair
SELECT Clock_BarCode, Clock_BRdrCode, Clock_BDate,
       DENSE_RANK() OVER (ORDER BY CONVERT(nvarchar(50), Clock_BTime) COLLATE Latin1_General_BIN2,
                                   Clock_BRdrCode COLLATE Latin1_General_BIN2) AS Pair,
       Clock_BTime
INTO #TransferStored
FROM tbl_ClockRecord
-- The read's card is the pair's number: it comes out only where the pair fits.
:setvar PunchSource "(SELECT CONVERT(nvarchar(50), Pair) AS Clock_BarCode, MIN(Clock_BRdrCode) AS Clock_BRdrCode, N'' AS Clock_BDate, MIN(Clock_BTime) AS Clock_BTime FROM #TransferStored GROUP BY Pair) AS Pairs"
SELECT CONVERT(int, Card) AS Pair, Minutes, xTime
INTO #TransferPair
FROM
:r ClockRead.sql
WHERE Card IS NOT NULL
