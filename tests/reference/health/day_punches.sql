-- Each day's punches of a device table, and how many of them match no active person: one row a
-- day of Days, the oldest first, with its date as the server writes dates. Each card of a day is
-- looked up once. Reads only.
-- The days a day-by-day read looks at: today and the days before it, 30 in all, from midnight
-- by the server's clock, as the triggers date the punches. Ends in Days, those days numbered from
-- 0 for @Since to today's, for the one statement that follows it.
DECLARE @Today datetime
DECLARE @Since datetime
SET @Today = DATEADD(dd, DATEDIFF(dd, 0, GETDATE()), 0)
SET @Since = DATEADD(dd, 1 - 30, @Today)
;WITH Days (DayIndex) AS (
    SELECT 0
    UNION ALL
    SELECT Days.DayIndex + 1 FROM Days WHERE Days.DayIndex < DATEDIFF(dd, @Since, @Today)
)
SELECT CONVERT(nvarchar(10), DATEADD(dd, Days.DayIndex, @Since), 120) AS DayDate,
    ISNULL(SUM(Cards.Punches), 0) AS Punches,
    ISNULL(SUM(CASE WHEN Known.Active = 1 THEN 0 ELSE Cards.Punches END), 0) AS Unmatched
FROM Days
    LEFT JOIN (
        SELECT Punches.DayIndex, Punches.Card, COUNT(*) AS Punches
        FROM (
-- The cards of a Suprema reader's punches since @Since, each with the number of its day in Days,
-- bounded by the log's own time column: nDateTime counts seconds from 1970-01-01 00:00, with no
-- time-zone shift, and @Since is a midnight.
SELECT CONVERT(nvarchar(50), Punch.nUserId) AS Card,
    (Punch.nDateTime - DATEDIFF(ss, '19700101', @Since)) / 86400 AS DayIndex
FROM [BioStar].[dbo].[TB_EVENT_LOG] AS Punch
WHERE Punch.nDateTime >= DATEDIFF(ss, '19700101', @Since)
        ) AS Punches
        GROUP BY Punches.DayIndex, Punches.Card
    ) AS Cards ON Cards.DayIndex = Days.DayIndex
    OUTER APPLY (
        SELECT ISNULL(MAX(Persons.Active), 0) AS Active
        FROM (
-- The SMS product's members by card, as its links test them: active unless disabled.
SELECT Member.MemberCode AS Card,
    CASE WHEN Member.Disable IS NULL OR Member.Disable = 0 THEN 1 ELSE 0 END AS Active,
    0 AS HasLeft
FROM [Meldane].[dbo].[SMS_Member] AS Member
        ) AS Persons
        WHERE Persons.Card = Cards.Card
    ) AS Known
GROUP BY Days.DayIndex
ORDER BY Days.DayIndex