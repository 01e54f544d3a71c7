-- A Toosun device's punches since @Since by card and day, bounded by the log's own time column;
-- a punch after today has no day number.
SELECT CONVERT(nvarchar(50), Punch.UserId) AS Card, Punch.DayIndex, Punch.InWeek,
    Punch.IsToday, COUNT(*) AS Punches, MAX(Punch.[DateTime]) AS LastMoment,
    CAST(NULL AS nvarchar(20)) AS LastShown
FROM (
    SELECT Log.UserId, Log.[DateTime], Days.DayIndex,
        CASE WHEN Log.[DateTime] >= @WeekSince THEN 1 ELSE 0 END AS InWeek,
        CASE WHEN Log.[DateTime] >= @Today THEN 1 ELSE 0 END AS IsToday
    FROM 1=1 AS Log
        LEFT JOIN Days ON Log.[DateTime] >= Days.Start AND Log.[DateTime] < Days.Next
    WHERE Log.[DateTime] >= @Since
) AS Punch
GROUP BY Punch.UserId, Punch.DayIndex, Punch.InWeek, Punch.IsToday
