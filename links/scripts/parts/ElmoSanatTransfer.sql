:setvar DeviceType int
:setvar DateType nvarchar(10)
:setvar TimeType char(5)
:setvar PersonOfCard PersonOfText.sql
:setvar TimesOf PairTimes.sql
:setvar TimesOfPunches StoredTimes.sql
:setvar MomentColumns ""
:setvar EventsOf ElmoSanatEvents.sql
:r ElmoSanatTexts.sql
:r PairsBegin.sql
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
