-- The short time of a punch is that of its minute of the day and the date that of its day: each
-- function is called once for each minute of the day and once for each day that holds a punch
-- of a person, with the first such punch, and cut to the lengths the link holds them in.
CREATE TABLE #TransferDayMinute (
    DayMinute int NOT NULL PRIMARY KEY, xTime $(TimeType) COLLATE DATABASE_DEFAULT NULL)
INSERT INTO #TransferDayMinute (DayMinute, xTime)
SELECT DayMinute, CONVERT($(TimeType), $(Product).dbo.str_GetShortTime($(FirstPunchedAt)))
FROM (SELECT DayMinute, MIN(Moment) AS FirstMoment
      FROM #TransferEvent
      WHERE Person IS NOT NULL AND DayMinute IS NOT NULL
      GROUP BY DayMinute) AS Minutes
CREATE TABLE #TransferDay (
    Day int NOT NULL PRIMARY KEY, xDate $(DateType) COLLATE DATABASE_DEFAULT NULL)
INSERT INTO #TransferDay (Day, xDate)
SELECT Day, CONVERT($(DateType), $(Product).dbo.Str_MiladiToShamsiStr($(FirstPunchedAt)))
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
