-- The cards that punched in the days read and match no active person, the most recent first:
-- each with its punches, its last one and why it matches nobody (N no person has the card,
-- L the person has left, D the person is disabled), and how many such cards there are. Reads only.
-- The days a health read looks at: today and the six before it, from midnight by the server's
-- clock, as the triggers date the punches.
DECLARE @Today datetime
DECLARE @Since datetime
SET @Today = DATEADD(dd, DATEDIFF(dd, 0, GETDATE()), 0)
SET @Since = DATEADD(dd, -6, @Today)
SELECT TOP 200 Cards.Card, Cards.Punches, CONVERT(nvarchar(19), Cards.LastMoment, 120) AS LastMoment,
    Cards.LastShown,
    CASE WHEN Known.Matches = 0 THEN N'N' WHEN Known.HasLeft = 1 THEN N'L' ELSE N'D' END AS Reason,
    COUNT(*) OVER () AS Unmatched
FROM (
    SELECT Punches.Card, COUNT(*) AS Punches, MAX(Punches.Moment) AS LastMoment,
        MAX(Punches.Shown) AS LastShown
    FROM (
-- The punches of a Suprema reader's log since @Since, bounded by the log's own time column:
-- nDateTime counts seconds from 1970-01-01 00:00, with no time-zone shift.
SELECT CONVERT(nvarchar(50), Punch.nUserId) AS Card,
    DATEADD(ss, Punch.nDateTime, '19700101') AS Moment, CAST(NULL AS nvarchar(20)) AS Shown,
    CASE WHEN Punch.nDateTime >= DATEDIFF(ss, '19700101', @Today) THEN 1 ELSE 0 END AS IsToday
FROM [BioStar].[dbo].[TB_EVENT_LOG] AS Punch
WHERE Punch.nDateTime >= DATEDIFF(ss, '19700101', @Since)
    ) AS Punches
    GROUP BY Punches.Card
) AS Cards
CROSS APPLY (
    SELECT COUNT(*) AS Matches, ISNULL(MAX(Persons.Active), 0) AS Active,
        ISNULL(MAX(Persons.HasLeft), 0) AS HasLeft
    FROM (
-- The SMS product's members by card, as its links test them: active unless disabled.
SELECT Member.MemberCode AS Card,
    CASE WHEN Member.Disable IS NULL OR Member.Disable = 0 THEN 1 ELSE 0 END AS Active,
    0 AS HasLeft
FROM [Meldane].[dbo].[SMS_Member] AS Member
    ) AS Persons
    WHERE Persons.Card = Cards.Card
) AS Known
WHERE Known.Active = 0
ORDER BY Cards.LastMoment DESC, Cards.LastShown DESC, Cards.Card