1=1
IF OBJECT_ID(N'[dbo].[Clock_Insert]', N'TR') IS NOT NULL
DROP TRIGGER [dbo].[Clock_Insert]
GO
CREATE TRIGGER [dbo].[Clock_Insert] ON [dbo].[TB_EVENT_LOG]
FOR INSERT
AS
BEGIN
    SET NOCOUNT ON

    DECLARE @nDateTime int
    DECLARE @nUserId nvarchar(20)
    DECLARE @nReaderIdn int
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
        SELECT nDateTime, nUserId, nReaderIdn FROM inserted ORDER BY nDateTime
    OPEN Punches
    FETCH NEXT FROM Punches INTO @nDateTime, @nUserId, @nReaderIdn
    WHILE @@FETCH_STATUS = 0
    BEGIN
        -- Nothing of the previous punch may carry over when a lookup finds no row.
        SELECT @Member_ID = NULL, @LastTime = NULL, @Date = NULL, @Time = NULL

        -- nDateTime counts seconds from 1970-01-01 00:00, with no time-zone shift.
        SET @Time = Meldane.dbo.str_GetShortTime(dateadd(ss, @nDateTime, '19700101'))
        SET @Date = Meldane.dbo.Str_MiladiToShamsiStr(dateadd(ss, @nDateTime, '19700101'))

        SELECT TOP 1 @Member_ID = Member_ID
        FROM Meldane.dbo.SMS_Member
        WHERE MemberCode = @nUserId AND (Disable IS NULL OR Disable = 0)
        ORDER BY Member_ID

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
                    (@nReaderIdn, @nUserId, @Member_ID, @Date, @Time, @Type, GetDate(), 0, 100100)
            END
        END

        FETCH NEXT FROM Punches INTO @nDateTime, @nUserId, @nReaderIdn
    END
    CLOSE Punches
    DEALLOCATE Punches
END
GO
