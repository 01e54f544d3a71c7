    -- The step's rows; the buffet's have no direction.
    INSERT INTO $(AttendanceTable)
        (Device, Kart, $(PersonRef), xDate, xTime, TransferDate, xDelete, User_Ref)
    SELECT Device, Card, Person, xDate, xTime, GetDate(), 0, 100100
    FROM #TransferRow
    WHERE Step = @Step
    ORDER BY Seq
