-- A device table's punches of the days a health read looks at, read once and gathered by card and
-- day, answered three ways: the last punch of the last seven days and the punches of today; the
-- cards of those seven days that match no active person, the most recent first, each with its
-- punches, its last one and why it matches nobody (N no person has the card, L the person has
-- left, D the person is disabled), and how many such cards there are; and each day's punches and
-- how many of them match no active person, one row a day read day by day, the oldest first, with
-- its date as the server writes dates. The punches are gathered by the device's own card values,
-- as stored; each distinct one is made text and looked up once, and the others are joined to it
-- by that value, so that no text is made or compared for a punch or a card and day. CardKey, the
-- text's bytes, tells every card, none too, from the others. Writes only its own table variables.
SET NOCOUNT ON
0=0
4=4
INSERT INTO @Known (Card, CardKey, CardText, Matches, Active, HasLeft)
SELECT Cards.Card, 0x01 + CONVERT(varbinary(100), CAST(Cards.Card AS nvarchar(50))),
    CAST(Cards.Card AS nvarchar(50)), COUNT(Persons.Card), ISNULL(MAX(Persons.Active), 0),
    ISNULL(MAX(Persons.HasLeft), 0)
FROM (SELECT DISTINCT Punches.Card FROM @Punches AS Punches WHERE Punches.Card IS NOT NULL)
        AS Cards
    LEFT JOIN (
5=5
    ) AS Persons ON Persons.Card = CAST(Cards.Card AS nvarchar(50)) COLLATE DATABASE_DEFAULT
GROUP BY Cards.Card
SELECT CONVERT(nvarchar(19), MAX(Cards.LastMoment), 120) AS LastMoment,
    MAX(Cards.LastShown) AS LastShown,
    ISNULL(SUM(CASE WHEN Cards.IsToday = 1 THEN Cards.Punches ELSE 0 END), 0) AS Today
FROM @Punches AS Cards
WHERE Cards.InWeek = 1
SELECT TOP 200 Week.Card, Week.Punches, CONVERT(nvarchar(19), Week.LastMoment, 120) AS LastMoment,
    Week.LastShown,
    CASE WHEN Week.Matches = 0 THEN N'N' WHEN Week.HasLeft = 1 THEN N'L' ELSE N'D' END AS Reason,
    COUNT(*) OVER () AS Unmatched
FROM (
    SELECT ISNULL(Known.CardKey, 0x00) AS CardKey, MAX(Known.CardText) AS Card,
        SUM(Cards.Punches) AS Punches, MAX(Cards.LastMoment) AS LastMoment,
        MAX(Cards.LastShown) AS LastShown, ISNULL(MAX(Known.Matches), 0) AS Matches,
        ISNULL(MAX(Known.HasLeft), 0) AS HasLeft
    FROM @Punches AS Cards
        LEFT JOIN @Known AS Known ON Known.Card = Cards.Card
    WHERE Cards.InWeek = 1 AND ISNULL(Known.Active, 0) = 0
    GROUP BY ISNULL(Known.CardKey, 0x00)
) AS Week
ORDER BY Week.LastMoment DESC, Week.LastShown DESC, Week.Card
D=D
SELECT CONVERT(nvarchar(10), Days.Start, 120) AS DayDate, ISNULL(Daily.Punches, 0) AS Punches,
    ISNULL(Daily.Unmatched, 0) AS Unmatched
FROM Days
    LEFT JOIN (
        SELECT Cards.DayIndex, SUM(Cards.Punches) AS Punches,
            SUM(CASE WHEN Known.Active = 1 THEN 0 ELSE Cards.Punches END) AS Unmatched
        FROM @Punches AS Cards
            LEFT JOIN @Known AS Known ON Known.Card = Cards.Card
        GROUP BY Cards.DayIndex
    ) AS Daily ON Daily.DayIndex = Days.DayIndex
WHERE Days.Start >= @SpanSince
ORDER BY Days.DayIndex
