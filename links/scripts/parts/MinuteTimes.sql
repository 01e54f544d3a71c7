-- Neither the short time nor the date changes within a minute: each function is called once a
-- minute that holds a punch of a person (its key: no datetime overflows it), with the minute's
-- first punch, and cut to the lengths the link holds them in.
CREATE TABLE #TransferMinute (
    Minute $(MinuteType) NOT NULL PRIMARY KEY,
    xTime $(TimeType) COLLATE DATABASE_DEFAULT NULL, xDate $(DateType) COLLATE DATABASE_DEFAULT NULL)
INSERT INTO #TransferMinute (Minute, xTime, xDate)
SELECT Minute, CONVERT($(TimeType), $(Product).dbo.str_GetShortTime($(FirstPunchedAt))),
       CONVERT($(DateType), $(Product).dbo.Str_MiladiToShamsiStr($(FirstPunchedAt)))
FROM (SELECT Minute, MIN(Moment) AS FirstMoment
      FROM #TransferEvent
      WHERE Person IS NOT NULL AND Minute IS NOT NULL
      GROUP BY Minute) AS Minutes
UPDATE e SET xTime = Minutes.xTime, xDate = Minutes.xDate
FROM #TransferEvent AS e
JOIN #TransferMinute AS Minutes ON Minutes.Minute = e.Minute
WHERE e.Person IS NOT NULL
DROP TABLE #TransferMinute
