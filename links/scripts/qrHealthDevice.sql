-- A device table's last punch of the days read and its punches of today. Reads only.
0=0
SELECT CONVERT(nvarchar(19), MAX(Punches.Moment), 120) AS LastMoment,
    MAX(Punches.Shown) AS LastShown, ISNULL(SUM(Punches.IsToday), 0) AS Today
FROM (
4=4
) AS Punches
