:setvar CardType nvarchar(50)
:setvar CardCollation "COLLATE Latin1_General_BIN2"
:setvar DeviceType nvarchar(50)
:setvar DateType nvarchar(10)
:setvar TimeType varchar(5)
:setvar PersonOfCard PersonOfText.sql
:setvar TimesOf PairTimes.sql
:setvar TimesOfPunches StoredTimes.sql
:setvar MomentColumns ""
:setvar EventsOf ClockEvents.sql
:r ClockTexts.sql
:r PairsBegin.sql
SELECT Clock_BarCode, Clock_BRdrCode, Clock_BDate,
       DENSE_RANK() OVER (ORDER BY CONVERT(nvarchar(50), Clock_BTime) COLLATE Latin1_General_BIN2,
                                   CONVERT(nvarchar(50), Clock_BRdrCode) COLLATE Latin1_General_BIN2)
           AS Pair,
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
