-- The device stores the date and the short time as the product gives them.
INSERT INTO 1=1 (Device, Card, [Date], [Time])
VALUES (N'0', @Card, 8=8.dbo.Str_MiladiToShamsiStr(@Before), 8=8.dbo.str_GetShortTime(@Before))
