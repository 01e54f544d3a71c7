-- The cards that punched in the days read and match no active person, the most recent first:
-- each with its punches, its last one and why it matches nobody (N no person has the card,
-- L the person has left, D the person is disabled), and how many such cards there are. Reads only.
0=0
SELECT TOP 200 Cards.Card, Cards.Punches, CONVERT(nvarchar(19), Cards.LastMoment, 120) AS LastMoment,
    Cards.LastShown,
    CASE WHEN Known.Matches = 0 THEN N'N' WHEN Known.HasLeft = 1 THEN N'L' ELSE N'D' END AS Reason,
    COUNT(*) OVER () AS Unmatched
FROM (
    SELECT Punches.Card, COUNT(*) AS Punches, MAX(Punches.Moment) AS LastMoment,
        MAX(Punches.Shown) AS LastShown
    FROM (
4=4
    ) AS Punches
    GROUP BY Punches.Card
) AS Cards
CROSS APPLY (
    SELECT COUNT(*) AS Matches, ISNULL(MAX(Persons.Active), 0) AS Active,
        ISNULL(MAX(Persons.HasLeft), 0) AS HasLeft
    FROM (
5=5
    ) AS Persons
    WHERE Persons.Card = Cards.Card
) AS Known
WHERE Known.Active = 0
ORDER BY Cards.LastMoment DESC, Cards.LastShown DESC, Cards.Card
