-- A Toosun device's punches since @Since by its own card number and day, bounded by the log's own
-- time column; a punch after today has a day past today's.
:setvar CardType bigint
:r HealthPunches.sql
SELECT Punch.UserId AS Card, Punch.DayIndex,
    CASE WHEN Punch.DayIndex >= @WeekIndex THEN 1 ELSE 0 END AS InWeek,
    CASE WHEN Punch.DayIndex >= @TodayIndex THEN 1 ELSE 0 END AS IsToday, Punch.Punches,
    Punch.LastMoment, CAST(NULL AS nvarchar(20)) AS LastShown
FROM (
    SELECT Log.UserId, FLOOR(CAST(Log.[DateTime] AS float)) - @SinceDay AS DayIndex,
        COUNT(*) AS Punches, MAX(Log.[DateTime]) AS LastMoment
    FROM 1=1 AS Log
    WHERE Log.[DateTime] >= @Since
    GROUP BY Log.UserId, FLOOR(CAST(Log.[DateTime] AS float)) - @SinceDay
) AS Punch
