:r TriggerStart.sql

    DECLARE @Person int, @Card $(CardType), @Device $(DeviceType), @Date $(DateType),
        @Time $(TimeType), @Held varchar(6), @HeldIn int, @HeldOut int, @FirstOfDay bit,
        @LastTime char(5), @Lead int, @Interval int,
:r $(Punches)Stored.sql

    -- The attendance table is read once for the insert, with the date as a variable (or, kept
    -- aside, through its bytes), so that it compares in the table's own collation and can seek
    -- an index on (person, date).
    IF @Rows = 1
    BEGIN
        -- One punch, as a device writes them as they happen: it and its person's day are read
        -- straight into the variables.
        SELECT $(StoredAssign) FROM inserted
:r PunchOfStored.sql
        IF @Person IS NULL RETURN
:setvar HeldTime @Held
:setvar HeldIn @HeldIn
:setvar HeldOut @HeldOut
        SELECT @FirstOfDay = 1,
:r DayHeld.sql
        FROM $(AttendanceTable) AS Rows
        WHERE Rows.$(PersonRef) = @Person AND Rows.xDate = @Date
    END
    ELSE
    BEGIN
        -- Many punches, as a device hands over what it stored: each one, in the order it
        -- happened, with the active person of its card, is kept aside, and so is what the table
        -- holds of each of their days.
:r KnownPunches.sql

        DECLARE @Days TABLE (
            Person int NOT NULL,
            xDate $(DateType) NOT NULL,
            Held varchar(6) NULL,
            [In] int NULL,
            [Out] int NULL)
        INSERT INTO @Days (Person, xDate, Held, [In], [Out])
        SELECT Days.Person, Days.xDate,
:setvar HeldTime Held
:setvar HeldIn [In]
:setvar HeldOut [Out]
:r DayHeld.sql
        FROM (SELECT DISTINCT Person, xDate FROM @Known) AS Days
            JOIN $(AttendanceTable) AS Rows
                ON Rows.$(PersonRef) = Days.Person
                    AND Rows.xDate = CONVERT($(DateType), CONVERT(varbinary(20), Days.xDate))
        GROUP BY Days.Person, Days.xDate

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
:setvar ShortTimeOf Known.xTime
:r ShortTimeFits.sql
                           ))
            AND NOT EXISTS (
                SELECT * FROM @Days AS Days
                WHERE Days.Held COLLATE Latin1_General_BIN2 LIKE '1%'
                    AND NOT (
:setvar ShortTimeOf "SUBSTRING(Days.Held, 2, 5)"
:r ShortTimeFits.sql
                            ))
        BEGIN
            -- Each punch's lead of its day as the table holds it, and the last time before it.
            DECLARE @Before TABLE (
                Punch int NOT NULL PRIMARY KEY,
                HeldLead int NOT NULL,
                LastTime $(TimeType) NULL)
            INSERT INTO @Before (Punch, HeldLead, LastTime)
            SELECT Known.Moment, ISNULL(Days.[In], 0) - ISNULL(Days.[Out], 0),
                CASE WHEN Days.Held COLLATE Latin1_General_BIN2 LIKE '1%'
                          AND (Earlier.LastTime IS NULL
                               OR Earlier.LastTime < SUBSTRING(Days.Held, 2, 5))
                     THEN SUBSTRING(Days.Held, 2, 5)
                     ELSE Earlier.LastTime END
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
            INSERT INTO $(AttendanceTable)
                (Device, Kart, $(PersonRef), xDate, xTime, [Type], TransferDate, xDelete, User_Ref)
            SELECT Device, Card, Person, xDate, xTime,
                -- The n-th punch written of the day: as many exits as the entries lead by (or
                -- entries as they trail by), then entry and exit in turn.
                CASE WHEN Nth <= ABS(HeldLead) THEN CASE WHEN HeldLead > 0 THEN 2 ELSE 1 END
                     WHEN (Nth - ABS(HeldLead)) % 2 = 1 THEN 1 ELSE 2 END,
                GetDate(), 0, 100100
            FROM (SELECT Device, Card, Person, xDate, xTime, Moment, HeldLead,
                      ROW_NUMBER() OVER (PARTITION BY Person, xDate ORDER BY Moment) AS Nth
                  FROM @Known AS Known
                      JOIN @Before AS Before ON Before.Punch = Known.Moment
                  -- The gate's own condition, with the last time before the punch.
                  WHERE LastTime IS NULL OR DateDiff(ss, LastTime, xTime) >= @Interval) AS Written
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
            INSERT INTO $(AttendanceTable)
                (Device, Kart, $(PersonRef), xDate, xTime, [Type], TransferDate, xDelete, User_Ref)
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
