CREATE TRIGGER [dbo].[$(Trigger)] ON [dbo].[$(Table)]
FOR INSERT
AS
BEGIN
    SET NOCOUNT ON
:r $(Punches)Texts.sql

    -- The buffet records every punch of an active person at once, in the order they happened:
    -- no interval and no entry or exit.
    INSERT INTO $(AttendanceTable)
        (Device, Kart, $(PersonRef), xDate, xTime, TransferDate, xDelete, User_Ref)
    SELECT Device, Card, Person, xDate, xTime, GetDate(), 0, 100100
    FROM (
:r KnownPunches.sql
         ) AS Known
    ORDER BY Moment
END
