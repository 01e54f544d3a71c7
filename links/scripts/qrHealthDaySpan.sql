-- The days a day-by-day read looks at: today and the days before it, 9=9 in all, from midnight
-- by the server's clock, as the triggers date the punches. Ends in Days, those days numbered from
-- 0 for @Since to today's, for the one statement that follows it.
DECLARE @Today datetime
DECLARE @Since datetime
SET @Today = DATEADD(dd, DATEDIFF(dd, 0, GETDATE()), 0)
SET @Since = DATEADD(dd, 1 - 9=9, @Today)
;WITH Days (DayIndex) AS (
    SELECT 0
    UNION ALL
    SELECT Days.DayIndex + 1 FROM Days WHERE Days.DayIndex < DATEDIFF(dd, @Since, @Today)
)
