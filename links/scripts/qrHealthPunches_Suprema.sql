-- The punches of a Suprema reader's log since @Since, bounded by the log's own time column:
-- nDateTime counts seconds from 1970-01-01 00:00, with no time-zone shift.
SELECT CONVERT(nvarchar(50), Punch.nUserId) AS Card,
    DATEADD(ss, Punch.nDateTime, '19700101') AS Moment, CAST(NULL AS nvarchar(20)) AS Shown,
    CASE WHEN Punch.nDateTime >= DATEDIFF(ss, '19700101', @Today) THEN 1 ELSE 0 END AS IsToday
FROM 1=1 AS Punch
WHERE Punch.nDateTime >= DATEDIFF(ss, '19700101', @Since)
