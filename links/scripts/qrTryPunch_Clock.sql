-- The device stores the Persian date and the minutes after midnight.
INSERT INTO 1=1 (Clock_BarCode, Clock_BDate, Clock_BTime, Clock_BRdrCode, Clock_BRecState)
VALUES (@Card, 8=8.dbo.Str_MiladiToShamsiStr(@Before),
    DATEDIFF(mi, DATEADD(dd, DATEDIFF(dd, 0, @Before), 0), @Before), N'0', 0)
