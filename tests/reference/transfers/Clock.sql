-- The rule a Clock 6000 transfer must follow, punch by punch in time order, each one seeing the
-- rows written before it: the stored date, and the short time built from minutes of one day;
-- a reader code within int; the active member of the card; nothing when the member has a row at
-- that date and time; else an exit when the member has more entries than exits that date, else
-- an entry. Slow but plainly right.
SET NOCOUNT ON
DECLARE @FirstDate varchar(10)
SET @FirstDate = {FirstDate}
DECLARE @Clock_BarCode nvarchar(50)
DECLARE @Clock_BRdrCode nvarchar(50)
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
FETCH NEXT FROM Cur INTO @Clock_BarCode, @Clock_BRdrCode, @Date, @MinutesText, @ReaderText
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
        WHERE MemberCode = CAST(@Clock_BarCode AS nvarchar(50))
            AND (Disable IS NULL OR Disable = 0)
    IF @Person IS NOT NULL
    BEGIN
        SET @Time = RIGHT('0' + CONVERT(varchar(2), @Minutes / 60), 2) + ':'
            + RIGHT('0' + CONVERT(varchar(2), @Minutes % 60), 2)
        IF @Date IS NOT NULL AND (@FirstDate IS NULL OR @Date >= @FirstDate)
            AND NOT EXISTS (SELECT * FROM tbl_IO
                            WHERE Member_Ref = @Person AND xDate = @Date AND xTime = @Time)
        BEGIN
            SELECT @In = COUNT(*) FROM tbl_IO
            WHERE Member_Ref = @Person AND xDate = @Date AND [Type] = 1
            SELECT @Out = COUNT(*) FROM tbl_IO
            WHERE Member_Ref = @Person AND xDate = @Date AND [Type] = 2
            INSERT INTO tbl_IO
                (Device, Kart, Member_Ref, xDate, xTime, [Type], TransferDate, xDelete, User_Ref)
            VALUES (@Clock_BRdrCode, @Clock_BarCode, @Person, @Date, @Time,
                    CASE WHEN @In > @Out THEN 2 ELSE 1 END, GetDate(), 0, 100100)
        END
    END
    FETCH NEXT FROM Cur INTO @Clock_BarCode, @Clock_BRdrCode, @Date, @MinutesText, @ReaderText
END
CLOSE Cur
DEALLOCATE Cur
