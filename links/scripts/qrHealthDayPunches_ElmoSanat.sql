-- The cards of the Elm-o-Sanat staging table's punches since @Since, each with the number of its
-- day in Days, bounded by the time each row was stored.
SELECT CONVERT(nvarchar(50), Punch.Card) COLLATE DATABASE_DEFAULT AS Card,
    DATEDIFF(dd, @Since, Punch.InsertDate) AS DayIndex
FROM 1=1 AS Punch
WHERE Punch.InsertDate >= @Since
