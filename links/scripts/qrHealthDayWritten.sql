-- Each day's rows that links or transfers wrote into a product's attendance table (its columns do
-- not tell the two apart), by the time each was written: one row a day of Days, the oldest first,
-- with its date as the server writes dates. Reads only.
0=0
SELECT CONVERT(nvarchar(10), DATEADD(dd, Days.DayIndex, @Since), 120) AS DayDate,
    ISNULL(Daily.Written, 0) AS Written
FROM Days
    LEFT JOIN (
        SELECT DATEDIFF(dd, @Since, Io.TransferDate) AS DayIndex, COUNT(*) AS Written
        FROM (
6=6
        ) AS Io
        WHERE Io.User_Ref = 100100 AND Io.TransferDate >= @Since
        GROUP BY DATEDIFF(dd, @Since, Io.TransferDate)
    ) AS Daily ON Daily.DayIndex = Days.DayIndex
ORDER BY Days.DayIndex
