1=1
IF OBJECT_ID(N'[dbo].[Clock_Insert]', N'TR') IS NOT NULL
DROP TRIGGER [dbo].[Clock_Insert]
GO
CREATE TRIGGER [dbo].[Clock_Insert] ON [dbo].[tbl_ClockRecord]
FOR INSERT
AS
BEGIN
    SET NOCOUNT ON

    DECLARE @Clock_BarCode nvarchar(50)
    DECLARE @Clock_BRdrCode nvarchar(50)
    DECLARE @MinutesText nvarchar(50)
    DECLARE @Minutes int
    DECLARE @Hour int
    DECLARE @Member_ID int
    DECLARE @Date nvarchar(10)
    DECLARE @Time varchar(5)
    DECLARE @LastTime char(5)
    DECLARE @In int
    DECLARE @Out int
    DECLARE @Type int

    -- Each row of a multi-row insert is a punch of its own, taken in the order the punches
    -- happened so that entry and exit alternate as they should. Clock_BRecState is not read:
    -- the direction rule decides the type.
    DECLARE Punches CURSOR LOCAL FAST_FORWARD FOR
        SELECT Clock_BarCode, Clock_BRdrCode, Clock_BDate,
            LTRIM(RTRIM(CONVERT(nvarchar(50), Clock_BTime))) AS MinutesText
        FROM inserted ORDER BY Clock_BDate, Clock_BTime
    OPEN Punches
    FETCH NEXT FROM Punches INTO @Clock_BarCode, @Clock_BRdrCode, @Date, @MinutesText
    WHILE @@FETCH_STATUS = 0
    BEGIN
        -- Nothing of the previous punch may carry over when a lookup finds no row.
        SELECT @Member_ID = NULL, @LastTime = NULL, @Time = NULL, @Minutes = NULL, @Hour = NULL

        -- Only minutes of one day, 0 to 1439, make a clock time the gate can read: any other
        -- value would fail the device software's own insert, so that punch gets no row.
        IF @MinutesText <> N'' AND @MinutesText COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
            AND RIGHT(REPLICATE(N'0', 50) + @MinutesText, 50)
                <= RIGHT(REPLICATE(N'0', 50) + N'1439', 50)
        BEGIN
            SET @Minutes = CONVERT(int, @MinutesText)
            SET @Hour = @Minutes / 60
            SET @Time = RIGHT('0' + CONVERT(varchar(2), @Hour), 2) + ':'
                + RIGHT('0' + CONVERT(varchar(2), @Minutes - 60 * @Hour), 2)

            -- This link lives in the SMS product's own database: its tables are the current ones.
            SELECT TOP 1 @Member_ID = Member_ID
            FROM SMS_Member
            WHERE MemberCode = @Clock_BarCode AND (Disable IS NULL OR Disable = 0)
            ORDER BY Member_ID
        END

        IF @Member_ID IS NOT NULL
        BEGIN
            SELECT @In = COUNT(*) FROM tbl_IO
            WHERE Member_Ref = @Member_ID AND xDate = @Date AND [Type] = 1
            SELECT @Out = COUNT(*) FROM tbl_IO
            WHERE Member_Ref = @Member_ID AND xDate = @Date AND [Type] = 2
            SET @Type = CASE WHEN @In > @Out THEN 2 ELSE 1 END

            SELECT TOP 1 @LastTime = xTime
            FROM Meldane.dbo.tbl_IO
            WHERE Member_Ref = @Member_ID AND xDate = @Date
            ORDER BY xTime DESC

            -- The set-up command writes the interval condition into the gate line below.
IF 2=2
            BEGIN
                INSERT INTO tbl_IO
                    (Device, Kart, Member_Ref, xDate, xTime, [Type], TransferDate, xDelete, User_Ref)
                VALUES
                    (@Clock_BRdrCode, @Clock_BarCode, @Member_ID, @Date, @Time, @Type, GetDate(), 0,
                     100100)
            END
        END

        FETCH NEXT FROM Punches INTO @Clock_BarCode, @Clock_BRdrCode, @Date, @MinutesText
    END
    CLOSE Punches
    DEALLOCATE Punches
END
GO
