-- A Suprema reader's punches since @Since by its own card number and day, bounded by the log's own
-- time column: nDateTime counts seconds from 1970-01-01 00:00, with no time-zone shift, and @Since
-- is a midnight, so a punch's day is its seconds past @Since in whole days. Nothing is converted
-- for a punch: the last moment of each card and day of the last seven is made a datetime once.
:setvar CardType int
:r HealthPunches.sql
SELECT Punch.nUserId AS Card, Punch.DayIndex,
    CASE WHEN Punch.DayIndex >= @WeekIndex THEN 1 ELSE 0 END AS InWeek,
    CASE WHEN Punch.DayIndex >= @TodayIndex THEN 1 ELSE 0 END AS IsToday, Punch.Punches,
    CASE WHEN Punch.DayIndex >= @WeekIndex
        THEN DATEADD(ss, Punch.LastSecond, '19700101') END AS LastMoment,
    CAST(NULL AS nvarchar(20)) AS LastShown
FROM (
    SELECT Log.nUserId, (Log.nDateTime - @SinceSecond) / 86400 AS DayIndex, COUNT(*) AS Punches,
        MAX(Log.nDateTime) AS LastSecond
    FROM 1=1 AS Log
    WHERE Log.nDateTime >= @SinceSecond
    GROUP BY Log.nUserId, (Log.nDateTime - @SinceSecond) / 86400
) AS Punch
