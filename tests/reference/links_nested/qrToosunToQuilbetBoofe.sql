1=1
-- Disable is not tested here: only a student who has left is refused.
-- The link is replaced in one transaction: a punch that the device stores meanwhile waits for
-- its end, and is then taken by whichever link stands, never by none.
BEGIN TRANSACTION
GO
IF OBJECT_ID(N'[dbo].[Toosun_Insert]', N'TR') IS NOT NULL
DROP TRIGGER [dbo].[Toosun_Insert]
GO
CREATE TRIGGER [dbo].[Toosun_Insert] ON [dbo].[TblLogs]
FOR INSERT
AS
BEGIN
    -- IOTorvisk link: qrToosunToQuilbetBoofe, version 9.0, fingerprint c69b335cca430bf5
    -- The rows of the device software's insert, taken before any statement here counts its own.
    DECLARE @Rows int
    SET @Rows = @@ROWCOUNT
    SET NOCOUNT ON
    IF @Rows = 0 RETURN

    -- The buffet records every punch of an active person at once, in the order they happened:
    -- no interval and no entry or exit.
    DECLARE @Person int, @Card bigint, @Device int, @Date varchar(10),
        @Time char(5),
        @DateTime datetime, @UserIdText nvarchar(50), @DevIDText nvarchar(50)
    IF @Rows = 1
    BEGIN
        -- One punch, as a device writes them as they happen: read straight into the variables.
        SELECT @DateTime = [DateTime], @UserIdText = LTRIM(RTRIM(CONVERT(nvarchar(50), UserId))), @DevIDText = LTRIM(RTRIM(CONVERT(nvarchar(50), DevID))) FROM inserted
        -- A card or device that does not fit its number type would fail the device software's
        -- own insert: such a punch gets no attendance row, and the device keeps its row.
        IF
            @UserIdText <> N'' AND @UserIdText COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
            AND RIGHT(REPLICATE(N'0', 50) + @UserIdText, 50)
                <= RIGHT(REPLICATE(N'0', 50) + N'9223372036854775807', 50)
            AND (@DevIDText IS NULL
                OR (@DevIDText <> N'' AND @DevIDText COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
                    AND RIGHT(REPLICATE(N'0', 50) + @DevIDText, 50)
                        <= RIGHT(REPLICATE(N'0', 50) + N'2147483647', 50)))
            SELECT @Card = CONVERT(bigint, @UserIdText), @Device = CONVERT(int, @DevIDText),
                @Time = Quilbet.dbo.str_GetShortTime(@DateTime),
                @Date = Quilbet.dbo.Str_MiladiToShamsiStr(@DateTime)
        -- A punch that does not fit has no card, and so no person: a null card meets no code.
        SELECT @Person = MIN(People.Student_ID)
        FROM Quilbet.dbo.Ans_Student AS People
        WHERE People.KartNumber = CAST(@Card AS nvarchar(50)) AND (People.OutputDate IS NULL OR People.OutputDate = 0)
        IF @Person IS NOT NULL
            INSERT INTO Quilbet.dbo.Ans_BoofeIO
                (Device, Kart, Student_Ref, xDate, xTime, TransferDate, xDelete, User_Ref)
            VALUES
                (@Device, @Card, @Person, @Date, @Time, GetDate(), 0, 100100)
    END
    ELSE
        INSERT INTO Quilbet.dbo.Ans_BoofeIO
            (Device, Kart, Student_Ref, xDate, xTime, TransferDate, xDelete, User_Ref)
        SELECT Device, Card, Person, xDate, xTime, GetDate(), 0, 100100
        FROM (
        -- Every punch of the insert in one statement, as the link reads one, in the order they
        -- happened, with the active person of its card. The card goes in by its bytes, so that
        -- the code column's own collation decides, and meets the persons in one join.
        SELECT Punched.Moment, Persons.Person, Punched.Card, Punched.Device,
            ISNULL(Minutes.xDate, CONVERT(varchar(10), Quilbet.dbo.Str_MiladiToShamsiStr(Punched.PunchedAt))) AS xDate,
            ISNULL(Minutes.xTime, CONVERT(char(5), Quilbet.dbo.str_GetShortTime(Punched.PunchedAt))) AS xTime
        FROM (SELECT ROW_NUMBER() OVER (ORDER BY [DateTime], Device) AS Moment, Card, Device,
                     PunchedAt, xDate, xTime,
                     CONVERT(nvarchar(50), CONVERT(varbinary(100), CAST(Card AS nvarchar(50))))
                         AS CardKey
              FROM
(SELECT [DateTime], [DateTime] AS PunchedAt,
        CASE WHEN Fits = 1 THEN CONVERT(bigint, UserIdText) END AS Card,
        CASE WHEN Fits = 1 THEN CONVERT(int, DevIDText) END AS Device,
        CONVERT(varchar(10), NULL) COLLATE DATABASE_DEFAULT AS xDate,
        CONVERT(char(5), NULL) COLLATE DATABASE_DEFAULT AS xTime
 FROM (SELECT [DateTime], UserIdText, DevIDText,
              CASE WHEN
            UserIdText <> N'' AND UserIdText COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
            AND RIGHT(REPLICATE(N'0', 50) + UserIdText, 50)
                <= RIGHT(REPLICATE(N'0', 50) + N'9223372036854775807', 50)
            AND (DevIDText IS NULL
                OR (DevIDText <> N'' AND DevIDText COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
                    AND RIGHT(REPLICATE(N'0', 50) + DevIDText, 50)
                        <= RIGHT(REPLICATE(N'0', 50) + N'2147483647', 50)))
              THEN 1 ELSE 0 END AS Fits
       FROM (SELECT [DateTime], LTRIM(RTRIM(CONVERT(nvarchar(50), UserId))) AS UserIdText, LTRIM(RTRIM(CONVERT(nvarchar(50), DevID))) AS DevIDText
             FROM inserted) AS Stored) AS Checked) AS Punches
             ) AS Punched
            JOIN (SELECT People.KartNumber AS Code, MIN(People.Student_ID) AS Person
                  FROM Quilbet.dbo.Ans_Student AS People
                  WHERE (People.OutputDate IS NULL OR People.OutputDate = 0)
                  GROUP BY People.KartNumber) AS Persons
                ON Persons.Code = Punched.CardKey
            -- Neither the short time nor the date changes within a minute: each function is
            -- called once a minute of the insert, with the minute's first punch. A punch without
            -- a time, or one whose minute gives nothing, is converted alone.
            LEFT JOIN (SELECT Day, Minute,
                           CONVERT(varchar(10), Quilbet.dbo.Str_MiladiToShamsiStr(MIN(PunchedAt)))
                               AS xDate,
                           CONVERT(char(5), Quilbet.dbo.str_GetShortTime(MIN(PunchedAt)))
                               AS xTime
                       FROM (SELECT PunchedAt, DATEDIFF(dd, 0, PunchedAt) AS Day,
                                 DATEPART(hh, PunchedAt) * 60 + DATEPART(mi, PunchedAt) AS Minute
                             FROM
(SELECT [DateTime], [DateTime] AS PunchedAt,
        CASE WHEN Fits = 1 THEN CONVERT(bigint, UserIdText) END AS Card,
        CASE WHEN Fits = 1 THEN CONVERT(int, DevIDText) END AS Device,
        CONVERT(varchar(10), NULL) COLLATE DATABASE_DEFAULT AS xDate,
        CONVERT(char(5), NULL) COLLATE DATABASE_DEFAULT AS xTime
 FROM (SELECT [DateTime], UserIdText, DevIDText,
              CASE WHEN
            UserIdText <> N'' AND UserIdText COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
            AND RIGHT(REPLICATE(N'0', 50) + UserIdText, 50)
                <= RIGHT(REPLICATE(N'0', 50) + N'9223372036854775807', 50)
            AND (DevIDText IS NULL
                OR (DevIDText <> N'' AND DevIDText COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
                    AND RIGHT(REPLICATE(N'0', 50) + DevIDText, 50)
                        <= RIGHT(REPLICATE(N'0', 50) + N'2147483647', 50)))
              THEN 1 ELSE 0 END AS Fits
       FROM (SELECT [DateTime], LTRIM(RTRIM(CONVERT(nvarchar(50), UserId))) AS UserIdText, LTRIM(RTRIM(CONVERT(nvarchar(50), DevID))) AS DevIDText
             FROM inserted) AS Stored) AS Checked) AS Punches
                             WHERE PunchedAt IS NOT NULL) AS Timed
                       GROUP BY Day, Minute) AS Minutes
                ON Minutes.Day = DATEDIFF(dd, 0, Punched.PunchedAt)
                    AND Minutes.Minute
                        = DATEPART(hh, Punched.PunchedAt) * 60 + DATEPART(mi, Punched.PunchedAt)
             ) AS Known
        ORDER BY Moment
END
GO
-- The new link is kept only where it stands; otherwise the one it was to replace comes back.
-- Run from a file by a tool that goes on after a failure, this still keeps the old link.
IF @@TRANCOUNT = 0
    RAISERROR(N'The link Toosun_Insert was not replaced: its transaction had already ended.', 16, 1)
ELSE IF OBJECT_ID(N'[dbo].[Toosun_Insert]', N'TR') IS NULL
BEGIN
    ROLLBACK TRANSACTION
    RAISERROR(N'The link Toosun_Insert was not made: the link it was to replace is kept.', 16, 1)
END
ELSE
    COMMIT TRANSACTION
GO
