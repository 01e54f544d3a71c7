:setvar DeviceType int
:setvar DateType nvarchar(10)
:setvar TimeType char(5)
:setvar PersonOfCard PersonOfText.sql
:setvar TimesOf PairTimes.sql
:setvar MomentColumns ""
:setvar EventsOf ElmoSanatEvents.sql
:r ElmoSanatTexts.sql
-- A log holds few distinct readers and times, and their checks are most of what reading it
-- costs: each distinct pair is checked and converted once, by the link's own read, and every
-- punch takes its pair's answer. Pairs equal in a binary collation are alike to the read.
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
:setvar PunchSource "(SELECT Pair AS Id, MIN(Device) AS Device, N'0' AS Card, N'' AS [Date], MIN([Time]) AS [Time] FROM #TransferStored GROUP BY Pair) AS Pairs"
SELECT Id AS Pair, Device, xTime
INTO #TransferPair
FROM
:r ElmoSanatRead.sql
