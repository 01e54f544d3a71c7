CREATE TRIGGER [dbo].[Clock_Insert] ON [dbo].[TB_EVENT_LOG]
FOR INSERT
AS
BEGIN
    SET NOCOUNT ON

    DECLARE @Count int
    DECLARE @Seq int
    DECLARE @Person int
    DECLARE @Date varchar(10)
    DECLARE @Time char(5)
    DECLARE @LastTime char(5)
    DECLARE @In int
    DECLARE @Out int
    DECLARE @Type int

    -- The punches of this insert that belong to an active person, numbered in the order they
    -- happened, so that entry and exit alternate as they should. [Type] is set for each punch
    -- that passes the gate.
    DECLARE @Punches TABLE (
        Seq int NOT NULL PRIMARY KEY,
        Person int NOT NULL,
        Card nvarchar(20) NULL,
        Device int NULL,
        xDate varchar(10) NULL,
        xTime char(5) NULL,
        [Type] int NULL)

    INSERT INTO @Punches (Seq, Person, Card, Device, xDate, xTime)
    SELECT ROW_NUMBER() OVER (ORDER BY Moment), Person, Card, Device, xDate, xTime
    FROM (
        -- Each punch with the active person of its card, if there is one. A punch whose values
        -- do not fit has no card: it gets no row, and never fails the device software's insert.
        -- The card is compared through its bytes, as a variable would be: in the person table's
        -- own collation, whatever the device database's is.
        SELECT Punch.Moment, Punch.Card, Punch.Device, Punch.xDate, Punch.xTime,
            (SELECT MIN(People.Member_ID) FROM Meldane.dbo.SMS_Member AS People
             WHERE People.MemberCode = CONVERT(nvarchar(50),
                     CONVERT(varbinary(100), CAST(Punch.Card AS nvarchar(50))))
                 AND (People.Disable IS NULL OR People.Disable = 0)) AS Person
        FROM (
            -- nDateTime counts seconds from 1970-01-01 00:00, with no time-zone shift.
            SELECT ROW_NUMBER() OVER (ORDER BY Stored.nDateTime) AS Moment,
                CONVERT(nvarchar(20), Stored.nUserId) AS Card,
                CONVERT(int, Stored.nReaderIdn) AS Device,
                CONVERT(varchar(10), Meldane.dbo.Str_MiladiToShamsiStr(
                    dateadd(ss, CONVERT(int, Stored.nDateTime), '19700101'))) AS xDate,
                CONVERT(char(5), Meldane.dbo.str_GetShortTime(
                    dateadd(ss, CONVERT(int, Stored.nDateTime), '19700101'))) AS xTime
            FROM inserted AS Stored
        ) AS Punch
    ) AS Known
    WHERE Person IS NOT NULL
    SET @Count = @@ROWCOUNT
    IF @Count = 0 RETURN

    -- Each person's day as Meldane.dbo.tbl_IO holds it: the last time and the entries and exits,
    -- kept up to date below with what this insert writes. The attendance table is read once per
    -- date of the insert, which is nearly always one; the date goes in as a variable, so that the
    -- comparison takes the table's own collation and can seek an index on (person, date).
    DECLARE @Days TABLE (
        Person int NOT NULL,
        xDate varchar(10) NOT NULL,
        LastTime char(5) NULL,
        [In] int NOT NULL,
        [Out] int NOT NULL,
        PRIMARY KEY (Person, xDate))

    INSERT INTO @Days (Person, xDate, [In], [Out])
    SELECT DISTINCT Person, xDate, 0, 0 FROM @Punches WHERE xDate IS NOT NULL

    SELECT @Date = MIN(xDate) FROM @Days
    WHILE @Date IS NOT NULL
    BEGIN
        -- A null time stays out of the maximum without the warning an aggregate gives for it.
        UPDATE Days
        SET LastTime = CASE WHEN Held.LastTime LIKE '1%' THEN SUBSTRING(Held.LastTime, 2, 5) END,
            [In] = Held.[In], [Out] = Held.[Out]
        FROM @Days AS Days
            JOIN (
                SELECT Member_Ref AS Person,
                    MAX(CASE WHEN xTime IS NULL THEN '0' ELSE '1' + xTime END) AS LastTime,
                    SUM(CASE WHEN [Type] = 1 THEN 1 ELSE 0 END) AS [In],
                    SUM(CASE WHEN [Type] = 2 THEN 1 ELSE 0 END) AS [Out]
                FROM Meldane.dbo.tbl_IO
                WHERE xDate = @Date
                    AND Member_Ref IN (SELECT Person FROM @Days WHERE xDate = @Date)
                GROUP BY Member_Ref
            ) AS Held ON Held.Person = Days.Person
        WHERE Days.xDate = @Date

        SELECT @Date = MIN(xDate) FROM @Days WHERE xDate > @Date
    END

    SET @Seq = 0
    WHILE @Seq < @Count
    BEGIN
        SET @Seq = @Seq + 1
        SELECT @Person = Person, @Date = xDate, @Time = xTime FROM @Punches WHERE Seq = @Seq
        -- A punch without a date has no day to read or to add to.
        SELECT @LastTime = NULL, @In = 0, @Out = 0
        SELECT @LastTime = LastTime, @In = [In], @Out = [Out]
        FROM @Days WHERE Person = @Person AND xDate = @Date

        -- The set-up command writes the interval condition into the gate line below.
IF ((DateDiff(ss,@LastTime,@Time) >= 60) OR (ISNULL(@LastTime,'0')='0') ) 
        BEGIN
            SET @Type = CASE WHEN @In > @Out THEN 2 ELSE 1 END
            UPDATE @Punches SET [Type] = @Type WHERE Seq = @Seq
            UPDATE @Days
            SET LastTime = CASE WHEN LastTime IS NULL OR LastTime < @Time THEN @Time
                                ELSE LastTime END,
                [In] = [In] + CASE WHEN @Type = 1 THEN 1 ELSE 0 END,
                [Out] = [Out] + CASE WHEN @Type = 2 THEN 1 ELSE 0 END
            WHERE Person = @Person AND xDate = @Date
        END
    END

    INSERT INTO Meldane.dbo.tbl_IO
        (Device, Kart, Member_Ref, xDate, xTime, [Type], TransferDate, xDelete, User_Ref)
    SELECT Device, Card, Person, xDate, xTime, [Type], GetDate(), 0, 100100
    FROM @Punches
    WHERE [Type] IS NOT NULL
    ORDER BY Seq
END
