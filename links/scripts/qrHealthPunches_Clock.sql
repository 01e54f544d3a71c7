-- A Clock 6000 device's punches of the last seven days or of the days read day by day, by card
-- and day, found by their own Persian date, which the product's function of their database gives
-- once for each day; shown as the product shows them, the date and the time of day "HH:MM". A
-- punch of none of the days from @Since to today has no day number.
SELECT Punch.Card, Punch.DayIndex, Punch.InWeek, Punch.IsToday, COUNT(*) AS Punches,
    CAST(NULL AS datetime) AS LastMoment, MAX(Punch.Shown) AS LastShown
FROM (
    SELECT CONVERT(nvarchar(50), Log.Clock_BarCode) COLLATE DATABASE_DEFAULT AS Card,
        CONVERT(nvarchar(10), Log.Clock_BDate) + N' '
            + RIGHT(N'0' + CONVERT(nvarchar(10), Log.Clock_BTime / 60), 2) + N':'
            + RIGHT(N'0' + CONVERT(nvarchar(10), Log.Clock_BTime % 60), 2) AS Shown,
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
GROUP BY Punch.Card, Punch.DayIndex, Punch.InWeek, Punch.IsToday
