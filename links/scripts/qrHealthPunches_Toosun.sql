-- The punches of a Toosun device's log since @Since, bounded by the log's own time column.
SELECT CONVERT(nvarchar(50), Punch.UserId) AS Card, Punch.[DateTime] AS Moment,
    CAST(NULL AS nvarchar(20)) AS Shown,
    CASE WHEN Punch.[DateTime] >= @Today THEN 1 ELSE 0 END AS IsToday
FROM 1=1 AS Punch
WHERE Punch.[DateTime] >= @Since
