-- Each day a health read looks at, from @Since to today, with its number, the moment it starts
-- and the next day's start, for the one statement that follows (further common tables of that
-- statement may follow it).
;WITH Days (DayIndex, Start, Next) AS (
    SELECT 0, @Since, DATEADD(dd, 1, @Since)
    UNION ALL
    SELECT Days.DayIndex + 1, Days.Next, DATEADD(dd, 1, Days.Next)
    FROM Days
    WHERE Days.Next <= @Today
)
