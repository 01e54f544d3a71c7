        -- Every punch of the insert, as the link reads one, numbered in the order they happened,
        -- then with the active person of its card. Each statement reads a table of its own
        -- rather than one nested in another, so that the trigger stays light to compile.
        DECLARE @Punched TABLE (
            Moment int NOT NULL,
            Card $(CardType) NULL,
            Device $(DeviceType) NULL,
            PunchedAt datetime NULL,
            xDate $(DateType) NULL,
            xTime $(TimeType) NULL)
:setvar PunchSource inserted
        INSERT INTO @Punched (Moment, Card, Device, PunchedAt, xDate, xTime)
        SELECT ROW_NUMBER() OVER (ORDER BY $(PunchOrder)), Card, Device, PunchedAt, xDate, xTime
        FROM
:r $(Punches)Read.sql

        DECLARE @Known TABLE (
            Moment int NOT NULL,
            Person int NOT NULL,
            Card $(CardType) NULL,
            Device $(DeviceType) NULL,
            xDate $(DateType) NULL,
            xTime $(TimeType) NULL)
        -- The card goes in by its bytes, so that the code column's own collation decides, and
        -- meets the persons in one join.
        INSERT INTO @Known (Moment, Person, Card, Device, xDate, xTime)
        SELECT Punched.Moment, Persons.Person, Punched.Card, Punched.Device,
            $(KnownDate) AS xDate,
            $(KnownTime) AS xTime
        FROM @Punched AS Punched
            JOIN (SELECT People.$(PersonCard) AS Code, MIN(People.$(PersonKey)) AS Person
                  FROM $(PersonTable) AS People
                  WHERE $(PersonActive)
                  GROUP BY People.$(PersonCard)) AS Persons
                ON Persons.Code
                    = CONVERT(nvarchar(50), CONVERT(varbinary(100), CAST(Punched.Card AS nvarchar(50))))
:r $(KnownTimes)
