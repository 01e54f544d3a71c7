:r TriggerStart.sql

    -- The buffet records every punch of an active person at once, in the order they happened:
    -- no interval and no entry or exit.
    DECLARE @Person int, @Card $(CardType), @Device $(DeviceType), @Date $(DateType),
        @Time $(TimeType),
:r $(Punches)Stored.sql
    IF @Rows = 1
    BEGIN
        -- One punch, as a device writes them as they happen: read straight into the variables.
        SELECT $(StoredAssign) FROM inserted
:r PunchOfStored.sql
        IF @Person IS NOT NULL
            INSERT INTO $(AttendanceTable)
                (Device, Kart, $(PersonRef), xDate, xTime, TransferDate, xDelete, User_Ref)
            VALUES
                (@Device, @Card, @Person, @Date, @Time, GetDate(), 0, 100100)
    END
    ELSE
    BEGIN
:r KnownPunches.sql
        INSERT INTO $(AttendanceTable)
            (Device, Kart, $(PersonRef), xDate, xTime, TransferDate, xDelete, User_Ref)
        SELECT Device, Card, Person, xDate, xTime, GetDate(), 0, 100100
        FROM @Known
        ORDER BY Moment
    END
END
