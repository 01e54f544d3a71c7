-- A device table's punches of the days a health read looks at, read once and gathered by card and
-- day, answered three ways: the last punch of the last seven days and the punches of today; the
-- cards of those seven days that match no active person, the most recent first, each with its
-- punches, its last one and why it matches nobody (N no person has the card, L the person has
-- left, D the person is disabled), and how many such cards there are; and each day's punches and
-- how many of them match no active person, one row a day read day by day, the oldest first, with
-- its date as the server writes dates. Each card is looked up once; CardKey, its bytes, tells
-- every card, none too, from the others. Writes only its own table variables.
SET NOCOUNT ON
0=0
DECLARE @Cards TABLE (CardKey varbinary(101) NOT NULL, Card nvarchar(50) NULL, DayIndex int NULL,
    InWeek int NOT NULL, IsToday int NOT NULL, Punches int NOT NULL, LastMoment datetime NULL,
    LastShown nvarchar(50) NULL)
DECLARE @Known TABLE (CardKey varbinary(101) NOT NULL, Matches int NOT NULL, Active int NOT NULL,
    HasLeft int NOT NULL)
D=D
INSERT INTO @Cards (CardKey, Card, DayIndex, InWeek, IsToday, Punches, LastMoment, LastShown)
SELECT ISNULL(0x01 + CONVERT(varbinary(100), Cards.Card), 0x00), Cards.Card, Cards.DayIndex,
    Cards.InWeek, Cards.IsToday, Cards.Punches, Cards.LastMoment, Cards.LastShown
FROM (
4=4
) AS Cards
INSERT INTO @Known (CardKey, Matches, Active, HasLeft)
SELECT Cards.CardKey, COUNT(Persons.Card), ISNULL(MAX(Persons.Active), 0),
    ISNULL(MAX(Persons.HasLeft), 0)
FROM (SELECT Cards.CardKey, MIN(Cards.Card) AS Card FROM @Cards AS Cards GROUP BY Cards.CardKey)
        AS Cards
    LEFT JOIN (
5=5
    ) AS Persons ON Persons.Card = Cards.Card COLLATE DATABASE_DEFAULT
GROUP BY Cards.CardKey
SELECT CONVERT(nvarchar(19), MAX(Cards.LastMoment), 120) AS LastMoment,
    MAX(Cards.LastShown) AS LastShown,
    ISNULL(SUM(CASE WHEN Cards.IsToday = 1 THEN Cards.Punches ELSE 0 END), 0) AS Today
FROM @Cards AS Cards
WHERE Cards.InWeek = 1
SELECT TOP 200 Week.Card, Week.Punches, CONVERT(nvarchar(19), Week.LastMoment, 120) AS LastMoment,
    Week.LastShown,
    CASE WHEN Known.Matches = 0 THEN N'N' WHEN Known.HasLeft = 1 THEN N'L' ELSE N'D' END AS Reason,
    COUNT(*) OVER () AS Unmatched
FROM (
    SELECT Cards.CardKey, MAX(Cards.Card) AS Card, SUM(Cards.Punches) AS Punches,
        MAX(Cards.LastMoment) AS LastMoment, MAX(Cards.LastShown) AS LastShown
    FROM @Cards AS Cards
    WHERE Cards.InWeek = 1
    GROUP BY Cards.CardKey
) AS Week
    JOIN @Known AS Known ON Known.CardKey = Week.CardKey
WHERE Known.Active = 0
ORDER BY Week.LastMoment DESC, Week.LastShown DESC, Week.Card
D=D
SELECT CONVERT(nvarchar(10), Days.Start, 120) AS DayDate, ISNULL(SUM(Daily.Punches), 0) AS Punches,
    ISNULL(SUM(CASE WHEN Daily.Active = 1 THEN 0 ELSE Daily.Punches END), 0) AS Unmatched
FROM Days
    LEFT JOIN (
        SELECT Cards.DayIndex, Cards.Punches, Known.Active
        FROM @Cards AS Cards
            JOIN @Known AS Known ON Known.CardKey = Cards.CardKey
    ) AS Daily ON Daily.DayIndex = Days.DayIndex
WHERE Days.Start >= @SpanSince
GROUP BY Days.DayIndex, Days.Start
ORDER BY Days.DayIndex
