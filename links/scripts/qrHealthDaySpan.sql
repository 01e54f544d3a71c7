-- Each day a health read looks at, from @Since to today, with its number and the moment it
-- starts, for the one statement that follows.
;WITH Days (DayIndex, Start) AS (
    SELECT 0, @Since
    UNION ALL
    SELECT Days.DayIndex + 1, DATEADD(dd, 1, Days.Start) FROM Days WHERE Days.Start < @Today
)
