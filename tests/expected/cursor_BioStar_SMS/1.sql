use [BioStar] 
-- The rule the transfer must follow, as the program once ran it: event by event, in punch-time
-- order, each one seeing the rows written before it. Slow (every event counts the person's rows
-- in a table that grows as it writes), but plainly right: the transfer's rows are compared with
-- its rows.
SET NOCOUNT ON

DECLARE @nDateTime int
DECLARE @nUserId int
DECLARE @nReaderIdn int
DECLARE @Member_ID int
DECLARE @Time char(12)
DECLARE @Date varchar(10)
DECLARE @In int
DECLARE @Out int
DECLARE @Type int

-- In punch-time order, so that entry and exit alternate as the punches happened. LOCAL: a
-- transfer cut short leaves no cursor behind on the connection.
DECLARE Cur CURSOR LOCAL FAST_FORWARD FOR
    SELECT nDateTime, nUserId, nReaderIdn FROM TB_EVENT_LOG ORDER BY nDateTime
OPEN Cur
FETCH NEXT FROM Cur INTO @nDateTime, @nUserId, @nReaderIdn
WHILE @@FETCH_STATUS = 0
BEGIN
    -- A card without an active member must not take the previous event's member.
    SET @Member_ID = NULL

    -- nDateTime counts seconds from 1970-01-01 00:00, with no time-zone shift.
    SET @Time = Meldane.dbo.str_GetShortTime(dateadd(ss, @nDateTime, '19700101'))
    SET @Date = Meldane.dbo.Str_MiladiToShamsiStr(dateadd(ss, @nDateTime, '19700101'))

    -- The card is compared as an integer ("0123" is card 123), but only with codes that are
    -- digit strings within int: one odd code must not stop the transfer for everyone. CASE
    -- keeps the conversion behind the test, whatever order the optimiser picks.
    SELECT TOP 1 @Member_ID = Member_ID
    FROM Meldane.dbo.SMS_Member
    WHERE CASE WHEN MemberCode <> N'' AND MemberCode COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
                    AND LEN(MemberCode) <= 50
                    AND RIGHT(REPLICATE(N'0', 50) + MemberCode, 50)
                        <= RIGHT(REPLICATE(N'0', 50) + N'2147483647', 50)
               THEN CONVERT(int, MemberCode) END = @nUserId
        AND (Disable IS NULL OR Disable = 0)
    ORDER BY Member_ID

    IF @Member_ID IS NOT NULL
    BEGIN
        SELECT @In = COUNT(*) FROM Meldane.dbo.tbl_IO
        WHERE Member_Ref = @Member_ID AND xDate = @Date AND [Type] = 1
        SELECT @Out = COUNT(*) FROM Meldane.dbo.tbl_IO
        WHERE Member_Ref = @Member_ID AND xDate = @Date AND [Type] = 2
        SET @Type = CASE WHEN @In > @Out THEN 2 ELSE 1 END

        -- A punch already recorded, by a trigger or an earlier transfer, is not written twice.
        IF NOT EXISTS (SELECT * FROM Meldane.dbo.tbl_IO
                       WHERE Member_Ref = @Member_ID AND xDate = @Date AND xTime = @Time)
            INSERT INTO Meldane.dbo.tbl_IO
                (Device, Kart, Member_Ref, xDate, xTime, [Type], TransferDate, xDelete, User_Ref)
            VALUES
                (@nReaderIdn, @nUserId, @Member_ID, @Date, @Time, @Type, GetDate(), 0, 100100)
    END

    FETCH NEXT FROM Cur INTO @nDateTime, @nUserId, @nReaderIdn
END
CLOSE Cur
DEALLOCATE Cur
