-- A Suprema reader's punches since @Since by card and day, bounded by the log's own time column:
-- nDateTime counts seconds from 1970-01-01 00:00, with no time-zone shift, and @Since is a
-- midnight. The last moment of each card and day of the last seven is made a datetime once.
SELECT CONVERT(nvarchar(50), Punch.nUserId) AS Card, Punch.DayIndex, Punch.InWeek,
    Punch.IsToday, COUNT(*) AS Punches,
    CASE WHEN Punch.InWeek = 1 THEN DATEADD(ss, MAX(Punch.nDateTime), '19700101') END AS LastMoment,
    CAST(NULL AS nvarchar(20)) AS LastShown
FROM (
    SELECT Log.nUserId, Log.nDateTime, (Log.nDateTime - @SinceSecond) / 86400 AS DayIndex,
        CASE WHEN Log.nDateTime >= @WeekSecond THEN 1 ELSE 0 END AS InWeek,
        CASE WHEN Log.nDateTime >= @TodaySecond THEN 1 ELSE 0 END AS IsToday
    FROM 1=1 AS Log
    WHERE Log.nDateTime >= @SinceSecond
) AS Punch
GROUP BY Punch.nUserId, Punch.DayIndex, Punch.InWeek, Punch.IsToday
