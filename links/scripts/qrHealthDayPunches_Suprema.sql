-- The cards of a Suprema reader's punches since @Since, each with the number of its day in Days,
-- bounded by the log's own time column: nDateTime counts seconds from 1970-01-01 00:00, with no
-- time-zone shift, and @Since is a midnight.
SELECT CONVERT(nvarchar(50), Punch.nUserId) AS Card,
    (Punch.nDateTime - DATEDIFF(ss, '19700101', @Since)) / 86400 AS DayIndex
FROM 1=1 AS Punch
WHERE Punch.nDateTime >= DATEDIFF(ss, '19700101', @Since)
