-- The rows that links or transfers wrote into a product's attendance table (its columns do not
-- tell the two apart) since the first day read day by day, bounded by the time each was written,
-- read once and answered two ways: the rows written today and the latest date and time among
-- them; and each day's rows, one row a day read day by day, the oldest first, with its date as
-- the server writes dates. A row is placed in its day by the day's number, counted once for it,
-- and the rows are gathered by it before any day is joined; a row written after today has a day
-- past today's. Writes only its own table variable.
SET NOCOUNT ON
0=0
DECLARE @Daily TABLE (DayIndex int NULL, Written int NOT NULL, Today int NOT NULL,
    LastWritten nvarchar(20) NULL)
INSERT INTO @Daily (DayIndex, Written, Today, LastWritten)
SELECT CAST(Io.DayIndex AS int), COUNT(*),
    SUM(CASE WHEN Io.DayIndex >= @TodayIndex THEN 1 ELSE 0 END),
    MAX(CASE WHEN Io.DayIndex >= @TodayIndex
        THEN CAST(Io.xDate AS nvarchar(10)) + N' ' + CAST(Io.xTime AS nvarchar(5)) END)
FROM (
    SELECT FLOOR(CAST(Io.TransferDate AS float)) - @SinceDay AS DayIndex, Io.xDate, Io.xTime
    FROM (
6=6
    ) AS Io
    WHERE Io.User_Ref = 100100 AND Io.TransferDate >= @SpanSince
) AS Io
GROUP BY Io.DayIndex
SELECT ISNULL(SUM(Daily.Today), 0) AS Written, MAX(Daily.LastWritten) AS LastWritten
FROM @Daily AS Daily
D=D
SELECT CONVERT(nvarchar(10), Days.Start, 120) AS DayDate, ISNULL(Daily.Written, 0) AS Written
FROM Days
    LEFT JOIN @Daily AS Daily ON Daily.DayIndex = Days.DayIndex
WHERE Days.Start >= @SpanSince
ORDER BY Days.DayIndex
