-- The Elm-o-Sanat staging table's punches since @Since by card, day and the date the device gave,
-- bounded by the time each row was stored (a punch stored after today has a day past today's);
-- shown by the date and time the device gave them. The text shown is made once for a card, day
-- and date, of its latest time: it shows as the latest of its punches' texts would.
:setvar CardType "nvarchar(50) COLLATE DATABASE_DEFAULT"
:r HealthPunches.sql
SELECT Punch.Card, Punch.DayIndex,
    CASE WHEN Punch.DayIndex >= @WeekIndex THEN 1 ELSE 0 END AS InWeek,
    CASE WHEN Punch.DayIndex >= @TodayIndex THEN 1 ELSE 0 END AS IsToday, Punch.Punches,
    CAST(NULL AS datetime) AS LastMoment,
    CAST(Punch.[Date] AS nvarchar(10)) + N' ' + CAST(Punch.LastTime AS nvarchar(5)) AS LastShown
FROM (
    SELECT CAST(Log.Card AS nvarchar(50)) COLLATE DATABASE_DEFAULT AS Card,
        FLOOR(CAST(Log.InsertDate AS float)) - @SinceDay AS DayIndex, Log.[Date],
        COUNT(*) AS Punches, MAX(Log.[Time]) AS LastTime
    FROM 1=1 AS Log
    WHERE Log.InsertDate >= @Since
    GROUP BY CAST(Log.Card AS nvarchar(50)) COLLATE DATABASE_DEFAULT,
        FLOOR(CAST(Log.InsertDate AS float)) - @SinceDay, Log.[Date]
) AS Punch
