-- Neither the short time nor the date changes within a minute: each function is called once a
-- minute (its text: no datetime overflows it), with the minute's first punch, and cut to the
-- lengths the link holds them in.
CREATE TABLE #TransferMinute (
    Minute char(16) COLLATE DATABASE_DEFAULT NOT NULL PRIMARY KEY,
    xTime $(TimeType) COLLATE DATABASE_DEFAULT NULL, xDate $(DateType) COLLATE DATABASE_DEFAULT NULL)
INSERT INTO #TransferMinute (Minute, xTime, xDate)
SELECT Minute, CONVERT($(TimeType), $(Product).dbo.str_GetShortTime(FirstPunchedAt)),
       CONVERT($(DateType), $(Product).dbo.Str_MiladiToShamsiStr(FirstPunchedAt))
FROM (SELECT CONVERT(char(16), PunchedAt, 120) AS Minute, MIN(PunchedAt) AS FirstPunchedAt
      FROM #TransferEvent
      WHERE Person IS NOT NULL AND PunchedAt IS NOT NULL
      GROUP BY CONVERT(char(16), PunchedAt, 120)) AS Minutes
UPDATE e SET xTime = Minutes.xTime, xDate = Minutes.xDate
FROM #TransferEvent AS e
JOIN #TransferMinute AS Minutes ON Minutes.Minute = CONVERT(char(16), e.PunchedAt, 120)
WHERE e.Person IS NOT NULL
DROP TABLE #TransferMinute
