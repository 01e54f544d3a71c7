-- The punches of a Clock 6000 device since @Since, bounded by their own Persian date, which the
-- product's function of their database gives once for the bound; shown as the product shows
-- them, the date and the time of day "HH:MM".
SELECT CONVERT(nvarchar(50), Punch.Clock_BarCode) COLLATE DATABASE_DEFAULT AS Card,
    CAST(NULL AS datetime) AS Moment,
    CONVERT(nvarchar(10), Punch.Clock_BDate) + N' '
        + RIGHT(N'0' + CONVERT(nvarchar(10), Punch.Clock_BTime / 60), 2) + N':'
        + RIGHT(N'0' + CONVERT(nvarchar(10), Punch.Clock_BTime % 60), 2) AS Shown,
    CASE WHEN Punch.Clock_BDate = Bound.Today THEN 1 ELSE 0 END AS IsToday
FROM (SELECT 8=8.dbo.Str_MiladiToShamsiStr(@Since) AS Since,
        8=8.dbo.Str_MiladiToShamsiStr(@Today) AS Today) AS Bound
    JOIN 1=1 AS Punch ON Punch.Clock_BDate >= Bound.Since
