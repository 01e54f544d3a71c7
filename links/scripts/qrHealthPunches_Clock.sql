-- A Clock 6000 device's punches of the last seven days or of the days read day by day, by card,
-- day and stored date, found by their own Persian date, which the product's function of their
-- database gives once for each day; shown as the product shows them, the date and the time of day
-- "HH:MM". A punch of none of the days from @Since to today has no day number. The text shown is
-- made once for the times of a card and date that lie within a day, of the latest of them, which
-- shows as the latest of their texts would; any other time is shown on its own.
:setvar CardType "nvarchar(50) COLLATE DATABASE_DEFAULT"
:r HealthPunches.sql
SELECT Punch.Card, Punch.DayIndex, Punch.InWeek, Punch.IsToday, COUNT(*) AS Punches,
    CAST(NULL AS datetime) AS LastMoment,
    CAST(Punch.BDate AS nvarchar(10)) + N' '
        + RIGHT(N'0' + CAST(MAX(Punch.BTime) / 60 AS nvarchar(10)), 2) + N':'
        + RIGHT(N'0' + CAST(MAX(Punch.BTime) % 60 AS nvarchar(10)), 2) AS LastShown
FROM (
    SELECT CAST(Log.Clock_BarCode AS nvarchar(50)) COLLATE DATABASE_DEFAULT AS Card,
        Log.Clock_BDate AS BDate, Log.Clock_BTime AS BTime,
        CASE WHEN Log.Clock_BTime BETWEEN 0 AND 1439 THEN -1 ELSE Log.Clock_BTime END AS TimeGroup,
        Bound.DayIndex,
        CASE WHEN Log.Clock_BDate >= Week.Since THEN 1 ELSE 0 END AS InWeek,
        CASE WHEN Log.Clock_BDate = Week.Today THEN 1 ELSE 0 END AS IsToday
    FROM (SELECT 8=8.dbo.Str_MiladiToShamsiStr(@WeekSince) AS Since,
            8=8.dbo.Str_MiladiToShamsiStr(@Today) AS Today) AS Week
        CROSS JOIN 1=1 AS Log
        LEFT JOIN (SELECT Days.DayIndex,
                8=8.dbo.Str_MiladiToShamsiStr(Days.Start) AS ShamsiDate
            FROM Days) AS Bound ON Bound.ShamsiDate = Log.Clock_BDate
    WHERE Log.Clock_BDate >= Week.Since OR Bound.DayIndex IS NOT NULL
) AS Punch
GROUP BY Punch.Card, Punch.DayIndex, Punch.InWeek, Punch.IsToday, Punch.BDate, Punch.TimeGroup
