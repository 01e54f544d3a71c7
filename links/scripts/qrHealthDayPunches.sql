-- Each day's punches of a device table, and how many of them match no active person: one row a
-- day of Days, the oldest first, with its date as the server writes dates. Each card of a day is
-- looked up once. Reads only.
0=0
SELECT CONVERT(nvarchar(10), DATEADD(dd, Days.DayIndex, @Since), 120) AS DayDate,
    ISNULL(SUM(Cards.Punches), 0) AS Punches,
    ISNULL(SUM(CASE WHEN Known.Active = 1 THEN 0 ELSE Cards.Punches END), 0) AS Unmatched
FROM Days
    LEFT JOIN (
        SELECT Punches.DayIndex, Punches.Card, COUNT(*) AS Punches
        FROM (
4=4
        ) AS Punches
        GROUP BY Punches.DayIndex, Punches.Card
    ) AS Cards ON Cards.DayIndex = Days.DayIndex
    OUTER APPLY (
        SELECT ISNULL(MAX(Persons.Active), 0) AS Active
        FROM (
5=5
        ) AS Persons
        WHERE Persons.Card = Cards.Card
    ) AS Known
GROUP BY Days.DayIndex
ORDER BY Days.DayIndex
