:setvar CardType bigint
:setvar CardCollation ""
:setvar DeviceType int
:setvar DateType varchar(10)
:setvar TimeType char(5)
:setvar PersonOfCard PersonOfText.sql
:setvar TimesOf PairTimes.sql
:setvar TimesOfPunches MinuteTimes.sql
:setvar EventsOf ToosunEvents.sql
:setvar FirstPunchedAt FirstMoment
:r ToosunTexts.sql
:r PairsBegin.sql
SELECT [DateTime],
       DENSE_RANK() OVER (ORDER BY CONVERT(nvarchar(50), UserId) COLLATE Latin1_General_BIN2,
                                   CONVERT(nvarchar(50), DevID) COLLATE Latin1_General_BIN2) AS Pair,
       UserId, DevID
INTO #TransferStored
FROM TblLogs
-- The read's moment is the pair's number: the card and device come out only where the pair fits.
:setvar PunchSource "(SELECT Pair AS [DateTime], MIN(UserId) AS UserId, MIN(DevID) AS DevID FROM #TransferStored GROUP BY Pair) AS Pairs"
SELECT [DateTime] AS Pair, Card, Device
INTO #TransferPair
FROM
:r ToosunRead.sql
-- A day counts from 1900, as a datetime does: no datetime overflows it.
:setvar MomentColumns ", PunchedAt AS Moment, DATEDIFF(dd, 0, PunchedAt) AS Day, DATEPART(hh, PunchedAt) * 60 + DATEPART(mi, PunchedAt) AS DayMinute"
