-- The cards of a Clock 6000 device's punches of the days in Days, each with the number of its day,
-- found by their own Persian date: the product's function of their database gives each day's date
-- once.
SELECT CONVERT(nvarchar(50), Punch.Clock_BarCode) COLLATE DATABASE_DEFAULT AS Card, Bound.DayIndex
FROM (SELECT Days.DayIndex, 8=8.dbo.Str_MiladiToShamsiStr(DATEADD(dd, Days.DayIndex, @Since))
        AS ShamsiDate FROM Days) AS Bound
    JOIN 1=1 AS Punch ON Punch.Clock_BDate = Bound.ShamsiDate
