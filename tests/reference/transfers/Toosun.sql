-- The rule a Toosun transfer must follow, punch by punch in time order, each one seeing the rows
-- written before it: the punch as the link reads it, the active person of its card, then the
-- row that Directed.sql (Buffet.sql for the buffet) writes. Slow but plainly right.
SET NOCOUNT ON
DECLARE @FirstDate varchar(10)
SET @FirstDate = {FirstDate}
DECLARE @DateTime datetime
DECLARE @UserIdText nvarchar(50)
DECLARE @DevIDText nvarchar(50)
DECLARE @Card bigint
DECLARE @Device int
DECLARE @Person int
DECLARE @Time char(5)
DECLARE @Date varchar(10)
DECLARE @In int
DECLARE @Out int

DECLARE Cur CURSOR LOCAL FAST_FORWARD FOR
    SELECT [DateTime], LTRIM(RTRIM(CONVERT(nvarchar(50), UserId))),
           LTRIM(RTRIM(CONVERT(nvarchar(50), DevID)))
    FROM TblLogs ORDER BY [DateTime], DevID
OPEN Cur
FETCH NEXT FROM Cur INTO @DateTime, @UserIdText, @DevIDText
WHILE @@FETCH_STATUS = 0
BEGIN
    SELECT @Card = NULL, @Device = NULL, @Person = NULL
    -- A card within bigint and a device within int, as digits; nested, so that no conversion
    -- can see another value.
    IF @UserIdText <> N'' AND @UserIdText NOT LIKE N'%[^0-9]%' AND LEN(@UserIdText) <= 30
        AND @DevIDText <> N'' AND @DevIDText NOT LIKE N'%[^0-9]%' AND LEN(@DevIDText) <= 30
        IF CONVERT(decimal(38, 0), @UserIdText) <= 9223372036854775807
            AND CONVERT(decimal(38, 0), @DevIDText) <= 2147483647
            SELECT @Card = CONVERT(bigint, @UserIdText), @Device = CONVERT(int, @DevIDText)
    IF @Card IS NOT NULL
        SELECT @Person = MIN({PersonKey}) FROM {PersonTable}
        WHERE {PersonCard} = CAST(@Card AS nvarchar(50)) AND {Active}
    IF @Person IS NOT NULL
    BEGIN
        SET @Time = {Product}.dbo.str_GetShortTime(@DateTime)
        SET @Date = {Product}.dbo.Str_MiladiToShamsiStr(@DateTime)
{Write}
    END
    FETCH NEXT FROM Cur INTO @DateTime, @UserIdText, @DevIDText
END
CLOSE Cur
DEALLOCATE Cur
