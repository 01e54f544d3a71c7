-- The Elm-o-Sanat staging table's punches since @Since by card and day, bounded by the time each
-- row was stored; shown by the date and time the device gave them. A punch stored after today
-- has no day number.
SELECT Punch.Card, Punch.DayIndex, Punch.InWeek, Punch.IsToday, COUNT(*) AS Punches,
    CAST(NULL AS datetime) AS LastMoment, MAX(Punch.Shown) AS LastShown
FROM (
    SELECT CONVERT(nvarchar(50), Log.Card) COLLATE DATABASE_DEFAULT AS Card,
        CONVERT(nvarchar(10), Log.[Date]) + N' ' + CONVERT(nvarchar(5), Log.[Time]) AS Shown,
        Days.DayIndex,
        CASE WHEN Log.InsertDate >= @WeekSince THEN 1 ELSE 0 END AS InWeek,
        CASE WHEN Log.InsertDate >= @Today THEN 1 ELSE 0 END AS IsToday
    FROM 1=1 AS Log
        LEFT JOIN Days ON Log.InsertDate >= Days.Start AND Log.InsertDate < Days.Next
    WHERE Log.InsertDate >= @Since
) AS Punch
GROUP BY Punch.Card, Punch.DayIndex, Punch.InWeek, Punch.IsToday
