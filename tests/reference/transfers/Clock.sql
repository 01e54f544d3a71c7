-- The rule a Clock 6000 transfer must follow, punch by punch in time order, each one seeing the
-- rows written before it: the stored date, and the short time built from minutes of one day;
-- a reader code within int; the active member of the card; then the row that Directed.sql
-- writes. Slow but plainly right.
SET NOCOUNT ON
DECLARE @FirstDate varchar(10)
SET @FirstDate = {FirstDate}
DECLARE @Card nvarchar(50)
DECLARE @Device nvarchar(50)
DECLARE @Date nvarchar(10)
DECLARE @MinutesText nvarchar(50)
DECLARE @ReaderText nvarchar(50)
DECLARE @Minutes int
DECLARE @Person int
DECLARE @Time varchar(5)
DECLARE @In int
DECLARE @Out int

DECLARE Cur CURSOR LOCAL FAST_FORWARD FOR
    SELECT Clock_BarCode, Clock_BRdrCode, Clock_BDate,
           LTRIM(RTRIM(CONVERT(nvarchar(50), Clock_BTime))), LTRIM(RTRIM(Clock_BRdrCode))
    FROM tbl_ClockRecord ORDER BY Clock_BDate, Clock_BTime, Clock_BRdrCode
OPEN Cur
FETCH NEXT FROM Cur INTO @Card, @Device, @Date, @MinutesText, @ReaderText
WHILE @@FETCH_STATUS = 0
BEGIN
    SELECT @Minutes = NULL, @Person = NULL
    IF @MinutesText <> N'' AND @MinutesText NOT LIKE N'%[^0-9]%' AND LEN(@MinutesText) <= 30
        AND @ReaderText <> N'' AND @ReaderText NOT LIKE N'%[^0-9]%' AND LEN(@ReaderText) <= 30
        IF CONVERT(decimal(38, 0), @MinutesText) < 1440
            AND CONVERT(decimal(38, 0), @ReaderText) <= 2147483647
            SET @Minutes = CONVERT(int, @MinutesText)
    IF @Minutes IS NOT NULL
        SELECT @Person = MIN(Member_ID) FROM SMS_Member
        WHERE MemberCode = CAST(@Card AS nvarchar(50))
            AND (Disable IS NULL OR Disable = 0)
    IF @Person IS NOT NULL
    BEGIN
        SET @Time = RIGHT('0' + CONVERT(varchar(2), @Minutes / 60), 2) + ':'
            + RIGHT('0' + CONVERT(varchar(2), @Minutes % 60), 2)
{Write}
    END
    FETCH NEXT FROM Cur INTO @Card, @Device, @Date, @MinutesText, @ReaderText
END
CLOSE Cur
DEALLOCATE Cur
