-- Moments as the product shows them: its own date and short-time functions. Reads only. A moment
-- comes as "yyyy-mm-dd hh:mi:ss"; without its dashes it is the form a datetime reads alike in
-- every language and date format, which a plain cast reads far faster than a styled conversion.
SELECT Moments.Moment,
    8=8.dbo.Str_MiladiToShamsiStr(CAST(REPLACE(Moments.Moment, N'-', N'') AS datetime)) + N' '
        + 8=8.dbo.str_GetShortTime(CAST(REPLACE(Moments.Moment, N'-', N'') AS datetime)) AS Shown
FROM (
    SELECT CAST(NULL AS nvarchar(19)) AS Moment WHERE 0 = 1
7=7
) AS Moments
