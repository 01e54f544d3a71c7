1=1
SET ANSI_NULLS ON
SET QUOTED_IDENTIFIER ON
SET ANSI_PADDING ON
GO
-- The staging table may already hold punches: it is created only when it is missing.
IF NOT EXISTS (SELECT * FROM dbo.sysobjects
               WHERE id = object_id(N'[dbo].[ClockRecord]') AND OBJECTPROPERTY(id, N'IsUserTable') = 1)
CREATE TABLE [dbo].[ClockRecord] (
    [Id] [int] IDENTITY(1,1) NOT NULL,
    [Device] [nvarchar](50) NOT NULL,
    [Card] [nvarchar](50) NOT NULL,
    [Date] [nvarchar](10) NOT NULL,
    [Time] [char](5) NOT NULL,
    [InsertDate] [datetime] NOT NULL CONSTRAINT [DF_ClockRecord_InsertDate] DEFAULT (getdate()),
    CONSTRAINT [PK_ClockRecord] PRIMARY KEY CLUSTERED ([Id] ASC) ON [PRIMARY]
) ON [PRIMARY]
GO
-- Without its default every insert that leaves InsertDate out would fail.
IF EXISTS (SELECT * FROM sys.columns
           WHERE object_id = object_id(N'[dbo].[ClockRecord]') AND name = N'InsertDate'
               AND default_object_id = 0)
    AND object_id(N'[dbo].[DF_ClockRecord_InsertDate]') IS NULL
ALTER TABLE [dbo].[ClockRecord]
    ADD CONSTRAINT [DF_ClockRecord_InsertDate] DEFAULT (getdate()) FOR [InsertDate]
GO
SET ANSI_PADDING OFF
GO
IF OBJECT_ID(N'[dbo].[Elm_Insert]', N'TR') IS NOT NULL
DROP TRIGGER [dbo].[Elm_Insert]
-- One Elm-o-Sanat link replaces the other, as each would turn every staged punch into attendance.
IF EXISTS (SELECT * FROM dbo.sysobjects
           WHERE id = OBJECT_ID(N'[dbo].[Eml_Insert]', N'TR')
               AND parent_obj = object_id(N'[dbo].[ClockRecord]'))
DROP TRIGGER [dbo].[Eml_Insert]
GO
CREATE TRIGGER [dbo].[Elm_Insert] ON [dbo].[ClockRecord]
FOR INSERT
AS
BEGIN
    SET NOCOUNT ON

    DECLARE @DeviceText nvarchar(50)
    DECLARE @CardText nvarchar(50)
    DECLARE @Card bigint
    DECLARE @Device int
    DECLARE @Student_ID int
    DECLARE @Date nvarchar(10)
    DECLARE @Time char(5)
    DECLARE @LastTime char(5)
    DECLARE @In int
    DECLARE @Out int
    DECLARE @Type int

    -- Each row of a multi-row insert is a punch of its own, taken in the order the punches
    -- happened so that entry and exit alternate as they should.
    DECLARE Punches CURSOR LOCAL FAST_FORWARD FOR
        SELECT LTRIM(RTRIM(Device)) AS DeviceText, LTRIM(RTRIM(Card)) AS CardText,
            [Date], [Time]
        FROM inserted ORDER BY [Date], [Time], Id
    OPEN Punches
    FETCH NEXT FROM Punches INTO @DeviceText, @CardText, @Date, @Time
    WHILE @@FETCH_STATUS = 0
    BEGIN
        -- Nothing of the previous punch may carry over when a lookup finds no row.
        SELECT @Student_ID = NULL, @LastTime = NULL, @Card = NULL, @Device = NULL

        -- A device or card that is not a number within its type, or a time not of the form HH:MM,
        -- would fail the device software's own insert: such a punch gets no attendance row, and
        -- the staging table keeps its row.
        IF @DeviceText <> N'' AND @DeviceText COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
            AND RIGHT(REPLICATE(N'0', 50) + @DeviceText, 50)
                <= RIGHT(REPLICATE(N'0', 50) + N'2147483647', 50)
            AND @CardText <> N'' AND @CardText COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
            AND RIGHT(REPLICATE(N'0', 50) + @CardText, 50)
                <= RIGHT(REPLICATE(N'0', 50) + N'9223372036854775807', 50)
            AND @Time COLLATE Latin1_General_BIN2 LIKE '[0-2][0-9]:[0-5][0-9]' AND @Time <= '23:59'
        BEGIN
            SET @Device = CONVERT(int, @DeviceText)
            SET @Card = CONVERT(bigint, @CardText)

            -- Disable is not tested here: only a student who has left is refused.
            SELECT TOP 1 @Student_ID = Student_ID
            FROM Quilbet.dbo.Ans_Student
            WHERE KartNumber = CAST(@Card AS nvarchar(50))
                AND (OutputDate IS NULL OR OutputDate = 0)
            ORDER BY Student_ID
        END

        IF @Student_ID IS NOT NULL
        BEGIN
            SELECT TOP 1 @LastTime = xTime
            FROM Quilbet.dbo.Ans_IO
            WHERE Student_Ref = @Student_ID AND xDate = @Date
            ORDER BY xTime DESC

            -- The set-up command writes the interval condition into the gate line below.
IF 2=2
            BEGIN
                SELECT @In = COUNT(*) FROM Quilbet.dbo.Ans_IO
                WHERE Student_Ref = @Student_ID AND xDate = @Date AND [Type] = 1
                SELECT @Out = COUNT(*) FROM Quilbet.dbo.Ans_IO
                WHERE Student_Ref = @Student_ID AND xDate = @Date AND [Type] = 2
                SET @Type = CASE WHEN @In > @Out THEN 2 ELSE 1 END

                INSERT INTO Quilbet.dbo.Ans_IO
                    (Device, Kart, Student_Ref, xDate, xTime, [Type], TransferDate, xDelete, User_Ref)
                VALUES
                    (@Device, @Card, @Student_ID, @Date, @Time, @Type, GetDate(), 0, 100100)
            END
        END

        FETCH NEXT FROM Punches INTO @DeviceText, @CardText, @Date, @Time
    END
    CLOSE Punches
    DEALLOCATE Punches
END
GO
