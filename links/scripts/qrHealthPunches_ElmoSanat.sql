-- The punches of the Elm-o-Sanat staging table since @Since, bounded by the time each row was
-- stored; shown by the date and time the device gave them.
SELECT CONVERT(nvarchar(50), Punch.Card) COLLATE DATABASE_DEFAULT AS Card,
    CAST(NULL AS datetime) AS Moment,
    CONVERT(nvarchar(10), Punch.[Date]) + N' ' + CONVERT(nvarchar(5), Punch.[Time]) AS Shown,
    CASE WHEN Punch.InsertDate >= @Today THEN 1 ELSE 0 END AS IsToday
FROM 1=1 AS Punch
WHERE Punch.InsertDate >= @Since
