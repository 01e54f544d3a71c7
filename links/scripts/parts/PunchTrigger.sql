CREATE TRIGGER [dbo].[$(Trigger)] ON [dbo].[$(Table)]
FOR INSERT
AS
BEGIN
    SET NOCOUNT ON

    DECLARE @Count int
    DECLARE @Seq int
    DECLARE @Person int
    DECLARE @Date $(DateType)
    DECLARE @Time $(TimeType)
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
        Card $(CardType) NULL,
        Device $(DeviceType) NULL,
        xDate $(DateType) NULL,
        xTime $(TimeType) NULL,
        [Type] int NULL)

    INSERT INTO @Punches (Seq, Person, Card, Device, xDate, xTime)
    SELECT ROW_NUMBER() OVER (ORDER BY Moment), Person, Card, Device, xDate, xTime
    FROM (
:r KnownPunches.sql
    ) AS Known
    WHERE Person IS NOT NULL
    SET @Count = @@ROWCOUNT
    IF @Count = 0 RETURN

    -- Each person's day as $(AttendanceTable) holds it: the last time and the entries and exits,
    -- kept up to date below with what this insert writes. The attendance table is read once per
    -- date of the insert, which is nearly always one; the date goes in as a variable, so that the
    -- comparison takes the table's own collation and can seek an index on (person, date).
    DECLARE @Days TABLE (
        Person int NOT NULL,
        xDate $(DateType) NOT NULL,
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
                SELECT $(PersonRef) AS Person,
                    MAX(CASE WHEN xTime IS NULL THEN '0' ELSE '1' + xTime END) AS LastTime,
                    SUM(CASE WHEN [Type] = 1 THEN 1 ELSE 0 END) AS [In],
                    SUM(CASE WHEN [Type] = 2 THEN 1 ELSE 0 END) AS [Out]
                FROM $(AttendanceTable)
                WHERE xDate = @Date
                    AND $(PersonRef) IN (SELECT Person FROM @Days WHERE xDate = @Date)
                GROUP BY $(PersonRef)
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
IF 2=2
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

    INSERT INTO $(AttendanceTable)
        (Device, Kart, $(PersonRef), xDate, xTime, [Type], TransferDate, xDelete, User_Ref)
    SELECT Device, Card, Person, xDate, xTime, [Type], GetDate(), 0, 100100
    FROM @Punches
    WHERE [Type] IS NOT NULL
    ORDER BY Seq
END
