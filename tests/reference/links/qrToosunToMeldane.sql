1=1
IF OBJECT_ID(N'[dbo].[ToosunTriger]', N'TR') IS NOT NULL
DROP TRIGGER [dbo].[ToosunTriger]
GO
CREATE TRIGGER [dbo].[ToosunTriger] ON [dbo].[TblLogs]
FOR INSERT
AS
BEGIN
    SET NOCOUNT ON

    DECLARE @DateTime datetime
    DECLARE @UserIdText nvarchar(50)
    DECLARE @DevIDText nvarchar(50)
    DECLARE @UserId bigint
    DECLARE @DevID int
    DECLARE @Member_ID int
    DECLARE @Date varchar(10)
    DECLARE @Time char(5)
    DECLARE @LastTime char(5)
    DECLARE @In int
    DECLARE @Out int
    DECLARE @Type int

    -- Each row of a multi-row insert is a punch of its own, taken in the order the punches
    -- happened so that entry and exit alternate as they should.
    DECLARE Punches CURSOR LOCAL FAST_FORWARD FOR
        SELECT [DateTime], LTRIM(RTRIM(CONVERT(nvarchar(50), UserId))) AS UserIdText,
            LTRIM(RTRIM(CONVERT(nvarchar(50), DevID))) AS DevIDText
        FROM inserted ORDER BY [DateTime]
    OPEN Punches
    FETCH NEXT FROM Punches INTO @DateTime, @UserIdText, @DevIDText
    WHILE @@FETCH_STATUS = 0
    BEGIN
        -- Nothing of the previous punch may carry over when a lookup finds no row.
        SELECT @Member_ID = NULL, @LastTime = NULL, @Date = NULL, @Time = NULL,
            @UserId = NULL, @DevID = NULL

        -- A card or device that does not fit its number type would fail the device software's
        -- own insert: such a punch gets no attendance row, and the device keeps its row.
        IF @UserIdText <> N'' AND @UserIdText COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
            AND RIGHT(REPLICATE(N'0', 50) + @UserIdText, 50)
                <= RIGHT(REPLICATE(N'0', 50) + N'9223372036854775807', 50)
            AND (@DevIDText IS NULL
                OR (@DevIDText <> N'' AND @DevIDText COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
                    AND RIGHT(REPLICATE(N'0', 50) + @DevIDText, 50)
                        <= RIGHT(REPLICATE(N'0', 50) + N'2147483647', 50)))
        BEGIN
            SET @UserId = CONVERT(bigint, @UserIdText)
            SET @DevID = CONVERT(int, @DevIDText)
            SET @Time = Meldane.dbo.str_GetShortTime(@DateTime)
            SET @Date = Meldane.dbo.Str_MiladiToShamsiStr(@DateTime)

            SELECT TOP 1 @Member_ID = Member_ID
            FROM Meldane.dbo.SMS_Member
            WHERE MemberCode = CAST(@UserId AS nvarchar(50)) AND (Disable IS NULL OR Disable = 0)
            ORDER BY Member_ID
        END

        IF @Member_ID IS NOT NULL
        BEGIN
            SELECT TOP 1 @LastTime = xTime
            FROM Meldane.dbo.tbl_IO
            WHERE Member_Ref = @Member_ID AND xDate = @Date
            ORDER BY xTime DESC

            -- The set-up command writes the interval condition into the gate line below.
IF 2=2
            BEGIN
                SELECT @In = COUNT(*) FROM Meldane.dbo.tbl_IO
                WHERE Member_Ref = @Member_ID AND xDate = @Date AND [Type] = 1
                SELECT @Out = COUNT(*) FROM Meldane.dbo.tbl_IO
                WHERE Member_Ref = @Member_ID AND xDate = @Date AND [Type] = 2
                SET @Type = CASE WHEN @In > @Out THEN 2 ELSE 1 END

                INSERT INTO Meldane.dbo.tbl_IO
                    (Device, Kart, Member_Ref, xDate, xTime, [Type], TransferDate, xDelete, User_Ref)
                VALUES
                    (@DevID, @UserId, @Member_ID, @Date, @Time, @Type, GetDate(), 0, 100100)
            END
        END

        FETCH NEXT FROM Punches INTO @DateTime, @UserIdText, @DevIDText
    END
    CLOSE Punches
    DEALLOCATE Punches
END
GO
