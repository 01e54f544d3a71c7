-- Moments as the product shows them: its own date and short-time functions. Reads only.
SELECT Moments.Moment,
    8=8.dbo.Str_MiladiToShamsiStr(CONVERT(datetime, Moments.Moment, 120)) + N' '
        + 8=8.dbo.str_GetShortTime(CONVERT(datetime, Moments.Moment, 120)) AS Shown
FROM (
    SELECT CAST(NULL AS nvarchar(19)) AS Moment WHERE 0 = 1
7=7
) AS Moments
