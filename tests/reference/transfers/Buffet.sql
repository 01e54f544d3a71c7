        -- A row unless the person has one at that date and time; the buffet's have no direction.
        IF @Date IS NOT NULL AND @Time IS NOT NULL AND (@FirstDate IS NULL OR @Date >= @FirstDate)
            AND NOT EXISTS (SELECT * FROM {Attendance}
                            WHERE {PersonRef} = @Person AND xDate = @Date AND xTime = @Time)
            INSERT INTO {Attendance}
                (Device, Kart, {PersonRef}, xDate, xTime, TransferDate, xDelete, User_Ref)
            VALUES (@Device, @Card, @Person, @Date, @Time, GetDate(), 0, 100100)
