-- A device table's last punch of the days read and its punches of today. Reads only.
-- The days a health read looks at: today and the six before it, from midnight by the server's
-- clock, as the triggers date the punches.
DECLARE @Today datetime
DECLARE @Since datetime
SET @Today = DATEADD(dd, DATEDIFF(dd, 0, GETDATE()), 0)
SET @Since = DATEADD(dd, -6, @Today)
SELECT CONVERT(nvarchar(19), MAX(Punches.Moment), 120) AS LastMoment,
    MAX(Punches.Shown) AS LastShown, ISNULL(SUM(Punches.IsToday), 0) AS Today
FROM (
-- The punches of a Suprema reader's log since @Since, bounded by the log's own time column:
-- nDateTime counts seconds from 1970-01-01 00:00, with no time-zone shift.
SELECT CONVERT(nvarchar(50), Punch.nUserId) AS Card,
    DATEADD(ss, Punch.nDateTime, '19700101') AS Moment, CAST(NULL AS nvarchar(20)) AS Shown,
    CASE WHEN Punch.nDateTime >= DATEDIFF(ss, '19700101', @Today) THEN 1 ELSE 0 END AS IsToday
FROM [BioStar].[dbo].[TB_EVENT_LOG] AS Punch
WHERE Punch.nDateTime >= DATEDIFF(ss, '19700101', @Since)
) AS Punches