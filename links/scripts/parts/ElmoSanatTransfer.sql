:setvar DeviceType int
:setvar DateType nvarchar(10)
:setvar TimeType char(5)
:setvar PersonOfCard PersonOfText.sql
:setvar TimesOf ElmoSanatPairTimes.sql
:setvar TimesOfPunches StoredTimes.sql
:setvar MomentColumns ""
:setvar EventsOf ElmoSanatEvents.sql
:r ElmoSanatTexts.sql
:r PairsBegin.sql
IF OBJECT_ID(N'tempdb..#TransferStoredCard') IS NOT NULL DROP TABLE #TransferStoredCard
SELECT Id, Card, [Date],
       DENSE_RANK() OVER (ORDER BY Device COLLATE Latin1_General_BIN2,
                                   [Time] COLLATE Latin1_General_BIN2) AS Pair,
       DENSE_RANK() OVER (ORDER BY Card COLLATE Latin1_General_BIN2, DATALENGTH(Card)) AS CardNo,
       Device, [Time]
INTO #TransferStored
FROM ClockRecord
-- The read's row is the pair's number, and its card one that every card check takes: the reader
-- comes out only where the pair fits. The stored cards are checked on their own below.
:setvar PunchSource "(SELECT Pair AS Id, MIN(Device) AS Device, N'0' AS Card, N'' AS [Date], MIN([Time]) AS [Time] FROM #TransferStored GROUP BY Pair) AS Pairs"
SELECT Id AS Pair, Device, xTime
INTO #TransferPair
FROM
:r ElmoSanatRead.sql
-- Each distinct stored card is checked and converted once, as the read does; the binary order
-- and the length tell apart any two cards that differ, trailing spaces too.
:setvar CardOf "$(CardText)"
:r $(CardPart)
SELECT CardNo, CASE WHEN $(CardFits) THEN CONVERT($(CardType), $(CardText)) END AS Card
INTO #TransferStoredCard
FROM (SELECT CardNo, MIN(Card) AS Card FROM #TransferStored GROUP BY CardNo) AS Cards
