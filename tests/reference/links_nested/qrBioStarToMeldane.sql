1=1
-- The link is replaced in one transaction: a punch that the device stores meanwhile waits for
-- its end, and is then taken by whichever link stands, never by none.
BEGIN TRANSACTION
GO
IF OBJECT_ID(N'[dbo].[Clock_Insert]', N'TR') IS NOT NULL
DROP TRIGGER [dbo].[Clock_Insert]
GO
CREATE TRIGGER [dbo].[Clock_Insert] ON [dbo].[TB_EVENT_LOG]
FOR INSERT
AS
BEGIN
    -- IOTorvisk link: qrBioStarToMeldane, version 9.0, fingerprint 467866fc1a44d821
    -- The rows of the device software's insert, taken before any statement here counts its own.
    DECLARE @Rows int
    SET @Rows = @@ROWCOUNT
    SET NOCOUNT ON
    IF @Rows = 0 RETURN

    DECLARE @Person int, @Card nvarchar(20), @Device int, @Date varchar(10),
        @Time char(5), @Held varchar(6), @HeldIn int, @HeldOut int, @FirstOfDay bit,
        @LastTime char(5), @Lead int, @Interval int,
        @nDateTime int, @nUserId nvarchar(20), @nReaderIdn int

    -- The attendance table is read once for the insert, with the date as a variable (or, kept
    -- aside, through its bytes), so that it compares in the table's own collation and can seek
    -- an index on (person, date).
    IF @Rows = 1
    BEGIN
        -- One punch, as a device writes them as they happen: it and its person's day are read
        -- straight into the variables.
        SELECT @nDateTime = nDateTime, @nUserId = nUserId, @nReaderIdn = nReaderIdn FROM inserted
        -- nDateTime counts seconds from 1970-01-01 00:00, with no time-zone shift.
        SELECT @Card = @nUserId, @Device = @nReaderIdn,
            @Time = Meldane.dbo.str_GetShortTime(dateadd(ss, @nDateTime, '19700101')),
            @Date = Meldane.dbo.Str_MiladiToShamsiStr(dateadd(ss, @nDateTime, '19700101'))
        -- A punch that does not fit has no card, and so no person: a null card meets no code.
        SELECT @Person = MIN(People.Member_ID)
        FROM Meldane.dbo.SMS_Member AS People
        WHERE People.MemberCode = CAST(@Card AS nvarchar(50)) AND (People.Disable IS NULL OR People.Disable = 0)
        IF @Person IS NULL RETURN
        SELECT @FirstOfDay = 1,
                    -- What the attendance table holds of the person's day: the last time
                    -- (behind a "1", so that a null time stays out of the maximum without the
                    -- warning an aggregate gives for it), the entries and the exits.
                    @Held = MAX(CASE WHEN Rows.xTime IS NULL THEN '0' ELSE '1' + Rows.xTime END),
                    @HeldIn = SUM(CASE WHEN Rows.[Type] = 1 THEN 1 ELSE 0 END),
                    @HeldOut = SUM(CASE WHEN Rows.[Type] = 2 THEN 1 ELSE 0 END)
        FROM Meldane.dbo.tbl_IO AS Rows
        WHERE Rows.Member_Ref = @Person AND Rows.xDate = @Date
    END
    ELSE
    BEGIN
        -- Many punches, as a device hands over what it stored: each one, in the order it
        -- happened, with the active person of its card, is kept aside, and so is what the table
        -- holds of each of their days.
        DECLARE @Known TABLE (
            Moment int NOT NULL,
            Person int NOT NULL,
            Card nvarchar(20) NULL,
            Device int NULL,
            xDate varchar(10) NULL,
            xTime char(5) NULL)
        INSERT INTO @Known (Moment, Person, Card, Device, xDate, xTime)
        -- Every punch of the insert in one statement, as the link reads one, in the order they
        -- happened, with the active person of its card. The card goes in by its bytes, so that
        -- the code column's own collation decides, and meets the persons in one join.
        SELECT Punched.Moment, Persons.Person, Punched.Card, Punched.Device,
            ISNULL(Minutes.xDate, CONVERT(varchar(10), Meldane.dbo.Str_MiladiToShamsiStr(Punched.PunchedAt))) AS xDate,
            ISNULL(Minutes.xTime, CONVERT(char(5), Meldane.dbo.str_GetShortTime(Punched.PunchedAt))) AS xTime
        FROM (SELECT ROW_NUMBER() OVER (ORDER BY nDateTime, nReaderIdn) AS Moment, Card, Device,
                     PunchedAt, xDate, xTime,
                     CONVERT(nvarchar(50), CONVERT(varbinary(100), CAST(Card AS nvarchar(50))))
                         AS CardKey
              FROM
-- nDateTime counts seconds from 1970-01-01 00:00, with no time-zone shift.
(SELECT nDateTime, nReaderIdn, CONVERT(nvarchar(20), nUserId) AS Card,
        CONVERT(int, nReaderIdn) AS Device, DATEADD(ss, nDateTime, '19700101') AS PunchedAt,
        CONVERT(varchar(10), NULL) COLLATE DATABASE_DEFAULT AS xDate,
        CONVERT(char(5), NULL) COLLATE DATABASE_DEFAULT AS xTime
 FROM inserted) AS Punches
             ) AS Punched
            JOIN (SELECT People.MemberCode AS Code, MIN(People.Member_ID) AS Person
                  FROM Meldane.dbo.SMS_Member AS People
                  WHERE (People.Disable IS NULL OR People.Disable = 0)
                  GROUP BY People.MemberCode) AS Persons
                ON Persons.Code = Punched.CardKey
            -- Neither the short time nor the date changes within a minute: each function is
            -- called once a minute of the insert, with the minute's first punch. A punch without
            -- a time, or one whose minute gives nothing, is converted alone.
            LEFT JOIN (SELECT Day, Minute,
                           CONVERT(varchar(10), Meldane.dbo.Str_MiladiToShamsiStr(MIN(PunchedAt)))
                               AS xDate,
                           CONVERT(char(5), Meldane.dbo.str_GetShortTime(MIN(PunchedAt)))
                               AS xTime
                       FROM (SELECT PunchedAt, DATEDIFF(dd, 0, PunchedAt) AS Day,
                                 DATEPART(hh, PunchedAt) * 60 + DATEPART(mi, PunchedAt) AS Minute
                             FROM
-- nDateTime counts seconds from 1970-01-01 00:00, with no time-zone shift.
(SELECT nDateTime, nReaderIdn, CONVERT(nvarchar(20), nUserId) AS Card,
        CONVERT(int, nReaderIdn) AS Device, DATEADD(ss, nDateTime, '19700101') AS PunchedAt,
        CONVERT(varchar(10), NULL) COLLATE DATABASE_DEFAULT AS xDate,
        CONVERT(char(5), NULL) COLLATE DATABASE_DEFAULT AS xTime
 FROM inserted) AS Punches
                             WHERE PunchedAt IS NOT NULL) AS Timed
                       GROUP BY Day, Minute) AS Minutes
                ON Minutes.Day = DATEDIFF(dd, 0, Punched.PunchedAt)
                    AND Minutes.Minute
                        = DATEPART(hh, Punched.PunchedAt) * 60 + DATEPART(mi, Punched.PunchedAt)

        DECLARE @Days TABLE (
            Person int NOT NULL,
            xDate varchar(10) NOT NULL,
            Held varchar(6) NULL,
            [In] int NULL,
            [Out] int NULL)
        -- The held time cut to the width of a single punch's variable, as the loop reads it.
        INSERT INTO @Days (Person, xDate, Held, [In], [Out])
        SELECT Person, xDate, CONVERT(varchar(6), Held), [In], [Out]
        FROM (
                SELECT Days.Person, Days.xDate,
                    -- What the attendance table holds of the person's day: the last time
                    -- (behind a "1", so that a null time stays out of the maximum without the
                    -- warning an aggregate gives for it), the entries and the exits.
                    Held = MAX(CASE WHEN Rows.xTime IS NULL THEN '0' ELSE '1' + Rows.xTime END),
                    [In] = SUM(CASE WHEN Rows.[Type] = 1 THEN 1 ELSE 0 END),
                    [Out] = SUM(CASE WHEN Rows.[Type] = 2 THEN 1 ELSE 0 END)
                FROM (SELECT DISTINCT Person, xDate FROM @Known) AS Days
                    JOIN Meldane.dbo.tbl_IO AS Rows
                        ON Rows.Member_Ref = Days.Person
                            AND Rows.xDate
                                = CONVERT(varchar(10), CONVERT(varbinary(20), Days.xDate))
                GROUP BY Days.Person, Days.xDate
             ) AS Held

        -- The set-up command writes the interval here, and its condition into the gate below.
        SET @Interval = NULL
        -- Where every time is a whole minute of the day and the interval is at most a minute, a
        -- punch the gate turns away is never later than the last time, so the last time before
        -- each punch is the latest of the day's held time and all its earlier punches, and the
        -- punches of the loop below are written in one statement, in the loop's order. Any other
        -- insert goes through the loop.
        IF @Interval <= 60
            AND NOT EXISTS (
                SELECT * FROM @Known AS Known
                WHERE Known.xDate IS NULL OR Known.xTime IS NULL
                    OR NOT (
            Known.xTime COLLATE Latin1_General_BIN2 LIKE '[0-2][0-9]:[0-5][0-9]'
            AND Known.xTime <= '23:59'
                           ))
            AND NOT EXISTS (
                SELECT * FROM @Days AS Days
                WHERE Days.Held COLLATE Latin1_General_BIN2 LIKE '1%'
                    AND NOT (
            SUBSTRING(Days.Held, 2, 5) COLLATE Latin1_General_BIN2 LIKE '[0-2][0-9]:[0-5][0-9]'
            AND SUBSTRING(Days.Held, 2, 5) <= '23:59'
                            ))
        BEGIN
            INSERT INTO Meldane.dbo.tbl_IO
                (Device, Kart, Member_Ref, xDate, xTime, [Type], TransferDate, xDelete, User_Ref)
            SELECT Device, Card, Person, xDate, xTime,
                -- The n-th punch written of the day: as many exits as the entries lead by (or
                -- entries as they trail by), then entry and exit in turn.
                CASE WHEN Nth <= ABS(HeldLead) THEN CASE WHEN HeldLead > 0 THEN 2 ELSE 1 END
                     WHEN (Nth - ABS(HeldLead)) % 2 = 1 THEN 1 ELSE 2 END,
                GetDate(), 0, 100100
            FROM (SELECT Device, Card, Person, xDate, xTime, Moment, HeldLead,
                      ROW_NUMBER() OVER (PARTITION BY Person, xDate ORDER BY Moment) AS Nth
                  FROM (SELECT Known.Device, Known.Card, Known.Person, Known.xDate, Known.xTime,
                            Known.Moment,
                            ISNULL(Days.[In], 0) - ISNULL(Days.[Out], 0) AS HeldLead,
                            CASE WHEN Days.Held COLLATE Latin1_General_BIN2 LIKE '1%'
                                      AND (Earlier.LastTime IS NULL
                                           OR Earlier.LastTime < SUBSTRING(Days.Held, 2, 5))
                                 THEN SUBSTRING(Days.Held, 2, 5)
                                 ELSE Earlier.LastTime END AS LastTime
                        FROM @Known AS Known
                            LEFT JOIN @Days AS Days
                                ON Days.Person = Known.Person AND Days.xDate = Known.xDate
                            LEFT JOIN (SELECT Later.Moment, MAX(Prior.xTime) AS LastTime
                                       FROM @Known AS Later
                                           JOIN @Known AS Prior
                                               ON Prior.Person = Later.Person
                                                   AND Prior.xDate = Later.xDate
                                                   AND Prior.Moment < Later.Moment
                                       GROUP BY Later.Moment) AS Earlier
                                ON Earlier.Moment = Known.Moment
                       ) AS Punch
                  -- The gate's own condition, with the last time before the punch.
                  WHERE Punch.LastTime IS NULL
                      OR DateDiff(ss, Punch.LastTime, Punch.xTime) >= @Interval
                 ) AS Written
            ORDER BY Person, xDate, Moment
            RETURN
        END

        -- Otherwise they come person by person and day by day, each day's in that order, with
        -- what the table holds of the day, for the loop to carry the day from punch to punch.
        -- The cursor is local: the trigger's end closes and frees it.
        DECLARE Punches CURSOR LOCAL FAST_FORWARD FOR
            SELECT Known.Person, Known.Card, Known.Device, Known.xDate, Known.xTime,
                Days.Held, Days.[In], Days.[Out],
                -- A punch without a date has no day to read or to add to.
                CASE WHEN Known.xDate IS NULL
                          OR ROW_NUMBER() OVER (PARTITION BY Known.Person, Known.xDate
                                                ORDER BY Known.Moment) = 1
                     THEN 1 ELSE 0 END
            FROM @Known AS Known
                LEFT JOIN @Days AS Days
                    ON Days.Person = Known.Person AND Days.xDate = Known.xDate
            ORDER BY Known.Person, Known.xDate, Known.Moment
        OPEN Punches
    END

    -- The day's state goes from punch to punch: the last time and the lead of entries over
    -- exits; a punch is an exit while the entries lead.
    WHILE 1 = 1
    BEGIN
        IF @Rows > 1
        BEGIN
            FETCH NEXT FROM Punches
                INTO @Person, @Card, @Device, @Date, @Time, @Held, @HeldIn, @HeldOut, @FirstOfDay
            IF @@FETCH_STATUS <> 0 BREAK
        END
        SELECT @LastTime = CASE WHEN @FirstOfDay = 0 THEN @LastTime
                                WHEN @Held LIKE '1%' THEN SUBSTRING(@Held, 2, 5) END,
            @Lead = CASE WHEN @FirstOfDay = 0 THEN @Lead
                         ELSE ISNULL(@HeldIn, 0) - ISNULL(@HeldOut, 0) END

        -- The set-up command writes the interval condition into the gate line below.
IF 2=2
        BEGIN
            INSERT INTO Meldane.dbo.tbl_IO
                (Device, Kart, Member_Ref, xDate, xTime, [Type], TransferDate, xDelete, User_Ref)
            VALUES
                (@Device, @Card, @Person, @Date, @Time, CASE WHEN @Lead > 0 THEN 2 ELSE 1 END,
                 GetDate(), 0, 100100)
            -- One punch has no next one to carry the day to.
            IF @Rows = 1 RETURN
            SELECT @LastTime = CASE WHEN @LastTime IS NULL OR @LastTime < @Time THEN @Time
                                    ELSE @LastTime END,
                @Lead = @Lead + CASE WHEN @Lead > 0 THEN -1 ELSE 1 END
        END
        IF @Rows = 1 RETURN
    END
END
GO
-- The new link is kept only where it stands; otherwise the one it was to replace comes back.
-- Run from a file by a tool that goes on after a failure, this still keeps the old link.
IF @@TRANCOUNT = 0
    RAISERROR(N'The link Clock_Insert was not replaced: its transaction had already ended.', 16, 1)
ELSE IF OBJECT_ID(N'[dbo].[Clock_Insert]', N'TR') IS NULL
BEGIN
    ROLLBACK TRANSACTION
    RAISERROR(N'The link Clock_Insert was not made: the link it was to replace is kept.', 16, 1)
END
ELSE
    COMMIT TRANSACTION
GO
