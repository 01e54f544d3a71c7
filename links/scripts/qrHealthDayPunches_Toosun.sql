-- The cards of a Toosun device's punches since @Since, each with the number of its day in Days,
-- bounded by the log's own time column.
SELECT CONVERT(nvarchar(50), Punch.UserId) AS Card,
    DATEDIFF(dd, @Since, Punch.[DateTime]) AS DayIndex
FROM 1=1 AS Punch
WHERE Punch.[DateTime] >= @Since
