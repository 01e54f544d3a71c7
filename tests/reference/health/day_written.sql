-- Each day's rows that links or transfers wrote into a product's attendance table (its columns do
-- not tell the two apart), by the time each was written: one row a day of Days, the oldest first,
-- with its date as the server writes dates. Reads only.
-- The days a day-by-day read looks at: today and the days before it, 30 in all, from midnight
-- by the server's clock, as the triggers date the punches. Ends in Days, those days numbered from
-- 0 for @Since to today's, for the one statement that follows it.
DECLARE @Today datetime
DECLARE @Since datetime
SET @Today = DATEADD(dd, DATEDIFF(dd, 0, GETDATE()), 0)
SET @Since = DATEADD(dd, 1 - 30, @Today)
;WITH Days (DayIndex) AS (
    SELECT 0
    UNION ALL
    SELECT Days.DayIndex + 1 FROM Days WHERE Days.DayIndex < DATEDIFF(dd, @Since, @Today)
)
SELECT CONVERT(nvarchar(10), DATEADD(dd, Days.DayIndex, @Since), 120) AS DayDate,
    ISNULL(Daily.Written, 0) AS Written
FROM Days
    LEFT JOIN (
        SELECT DATEDIFF(dd, @Since, Io.TransferDate) AS DayIndex, COUNT(*) AS Written
        FROM (
-- The SMS product's attendance rows.
SELECT Io.[Type] AS Direction, Io.xDate, Io.xTime, Io.Member_Ref AS Person, Io.TransferDate,
    Io.User_Ref
FROM [Meldane].[dbo].[tbl_IO] AS Io
        ) AS Io
        WHERE Io.User_Ref = 100100 AND Io.TransferDate >= @Since
        GROUP BY DATEDIFF(dd, @Since, Io.TransferDate)
    ) AS Daily ON Daily.DayIndex = Days.DayIndex
ORDER BY Days.DayIndex