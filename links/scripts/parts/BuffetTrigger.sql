CREATE TRIGGER [dbo].[$(Trigger)] ON [dbo].[$(Table)]
FOR INSERT
AS
BEGIN
    SET NOCOUNT ON

    DECLARE @Person int
    DECLARE @Card $(CardType)
    DECLARE @Device $(DeviceType)
    DECLARE @Date $(DateType)
    DECLARE @Time $(TimeType)
:r $(Punches)Stored.sql

    -- The buffet records every punch of an active person at once, in the order they happened:
    -- no interval and no entry or exit.
    DECLARE Stored CURSOR LOCAL FAST_FORWARD FOR
        SELECT $(StoredColumns) FROM inserted ORDER BY $(StoredOrder)
    OPEN Stored
    WHILE 1 = 1
    BEGIN
        FETCH NEXT FROM Stored INTO $(StoredInto)
        IF @@FETCH_STATUS <> 0 BREAK
:r PunchOfStored.sql
        IF @Person IS NOT NULL
            INSERT INTO $(AttendanceTable)
                (Device, Kart, $(PersonRef), xDate, xTime, TransferDate, xDelete, User_Ref)
            VALUES
                (@Device, @Card, @Person, @Date, @Time, GetDate(), 0, 100100)
    END
    CLOSE Stored
    DEALLOCATE Stored
END
