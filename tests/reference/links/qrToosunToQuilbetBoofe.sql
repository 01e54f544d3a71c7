1=1
IF OBJECT_ID(N'[dbo].[Toosun_Insert]', N'TR') IS NOT NULL
DROP TRIGGER [dbo].[Toosun_Insert]
GO
CREATE TRIGGER [dbo].[Toosun_Insert] ON [dbo].[TblLogs]
FOR INSERT
AS
BEGIN
    SET NOCOUNT ON

    DECLARE @DateTime datetime
    DECLARE @UserIdText nvarchar(50)
    DECLARE @DevIDText nvarchar(50)
    DECLARE @UserId bigint
    DECLARE @DevID int
    DECLARE @Student_ID int
    DECLARE @Date varchar(10)
    DECLARE @Time char(5)

    -- Each row of a multi-row insert is a punch of its own, taken in the order the punches
    -- happened.
    DECLARE Punches CURSOR LOCAL FAST_FORWARD FOR
        SELECT [DateTime], LTRIM(RTRIM(CONVERT(nvarchar(50), UserId))) AS UserIdText,
            LTRIM(RTRIM(CONVERT(nvarchar(50), DevID))) AS DevIDText
        FROM inserted ORDER BY [DateTime]
    OPEN Punches
    FETCH NEXT FROM Punches INTO @DateTime, @UserIdText, @DevIDText
    WHILE @@FETCH_STATUS = 0
    BEGIN
        -- Nothing of the previous punch may carry over when a lookup finds no row.
        SELECT @Student_ID = NULL, @Date = NULL, @Time = NULL,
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
            SET @Time = Quilbet.dbo.str_GetShortTime(@DateTime)
            SET @Date = Quilbet.dbo.Str_MiladiToShamsiStr(@DateTime)

            -- Disable is not tested here: only a student who has left is refused.
            SELECT TOP 1 @Student_ID = Student_ID
            FROM Quilbet.dbo.Ans_Student
            WHERE KartNumber = CAST(@UserId AS nvarchar(50))
                AND (OutputDate IS NULL OR OutputDate = 0)
            ORDER BY Student_ID
        END

        -- The buffet records every punch at once: no interval and no entry or exit.
        IF @Student_ID IS NOT NULL
            INSERT INTO Quilbet.dbo.Ans_BoofeIO
                (Device, Kart, Student_Ref, xDate, xTime, TransferDate, xDelete, User_Ref)
            VALUES
                (@DevID, @UserId, @Student_ID, @Date, @Time, GetDate(), 0, 100100)

        FETCH NEXT FROM Punches INTO @DateTime, @UserIdText, @DevIDText
    END
    CLOSE Punches
    DEALLOCATE Punches
END
GO
