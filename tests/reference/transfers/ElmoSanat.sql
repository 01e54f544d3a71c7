-- The rule an Elm-o-Sanat transfer must follow, staged punch by staged punch in time order, each
-- one seeing the rows written before it: a device within int, a card the product's card can
-- hold, a time of the form HH:MM; the active person of the card; then the row that Directed.sql
-- writes. Slow but plainly right.
SET NOCOUNT ON
DECLARE @FirstDate varchar(10)
SET @FirstDate = {FirstDate}
DECLARE @DeviceText nvarchar(50)
DECLARE @CardText nvarchar(50)
DECLARE @Date nvarchar(10)
DECLARE @Time char(5)
DECLARE @Fits bit
DECLARE @Card {CardType}
DECLARE @Device int
DECLARE @Person int
DECLARE @In int
DECLARE @Out int

DECLARE Cur CURSOR LOCAL FAST_FORWARD FOR
    SELECT LTRIM(RTRIM(Device)), {CardText}, [Date], [Time] FROM ClockRecord
    ORDER BY [Date], [Time], Id
OPEN Cur
FETCH NEXT FROM Cur INTO @DeviceText, @CardText, @Date, @Time
WHILE @@FETCH_STATUS = 0
BEGIN
    SELECT @Fits = 0, @Card = NULL, @Device = NULL, @Person = NULL
    IF @DeviceText <> N'' AND @DeviceText NOT LIKE N'%[^0-9]%' AND LEN(@DeviceText) <= 30
        AND @Time LIKE '[0-2][0-9]:[0-5][0-9]' AND @Time <= '23:59'
        IF CONVERT(decimal(38, 0), @DeviceText) <= 2147483647
            SET @Fits = 1
    IF @Fits = 1
    BEGIN
{CardCheck}
    END
    IF @Card IS NOT NULL
        SELECT @Person = MIN({PersonKey}) FROM {PersonTable}
        WHERE {PersonCard} = CAST(@Card AS nvarchar(50)) AND {Active}
    IF @Person IS NOT NULL
    BEGIN
{Write}
    END
    FETCH NEXT FROM Cur INTO @DeviceText, @CardText, @Date, @Time
END
CLOSE Cur
DEALLOCATE Cur
