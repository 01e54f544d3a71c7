-- The rows that links or transfers wrote into a product's attendance table (its columns do not
-- tell the two apart) since the first day read day by day, bounded by the time each was written,
-- read once and answered two ways: the rows written today and the latest date and time among
-- them; and each day's rows, one row a day read day by day, the oldest first, with its date as
-- the server writes dates. A row written after today has no day. Writes only its own table
-- variable.
SET NOCOUNT ON
0=0
DECLARE @Daily TABLE (DayIndex int NULL, Written int NOT NULL, Today int NOT NULL,
    LastWritten nvarchar(20) NULL)
D=D
INSERT INTO @Daily (DayIndex, Written, Today, LastWritten)
SELECT Days.DayIndex, COUNT(*), SUM(CASE WHEN Io.TransferDate >= @Today THEN 1 ELSE 0 END),
    MAX(CASE WHEN Io.TransferDate >= @Today
        THEN CONVERT(nvarchar(10), Io.xDate) + N' ' + CONVERT(nvarchar(5), Io.xTime) END)
FROM (
6=6
) AS Io
    LEFT JOIN Days ON Io.TransferDate >= Days.Start AND Io.TransferDate < Days.Next
WHERE Io.User_Ref = 100100 AND Io.TransferDate >= @SpanSince
GROUP BY Days.DayIndex
SELECT ISNULL(SUM(Daily.Today), 0) AS Written, MAX(Daily.LastWritten) AS LastWritten
FROM @Daily AS Daily
D=D
SELECT CONVERT(nvarchar(10), Days.Start, 120) AS DayDate, ISNULL(Daily.Written, 0) AS Written
FROM Days
    LEFT JOIN @Daily AS Daily ON Daily.DayIndex = Days.DayIndex
WHERE Days.Start >= @SpanSince
ORDER BY Days.DayIndex
