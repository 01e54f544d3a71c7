        -- A row unless the person has one at that date and time: an exit when the person has
        -- more entries than exits that date, else an entry.
        IF @Date IS NOT NULL AND @Time IS NOT NULL AND (@FirstDate IS NULL OR @Date >= @FirstDate)
            AND NOT EXISTS (SELECT * FROM {Attendance}
                            WHERE {PersonRef} = @Person AND xDate = @Date AND xTime = @Time)
        BEGIN
            SELECT @In = COUNT(*) FROM {Attendance}
            WHERE {PersonRef} = @Person AND xDate = @Date AND [Type] = 1
            SELECT @Out = COUNT(*) FROM {Attendance}
            WHERE {PersonRef} = @Person AND xDate = @Date AND [Type] = 2
            INSERT INTO {Attendance}
                (Device, Kart, {PersonRef}, xDate, xTime, [Type], TransferDate, xDelete, User_Ref)
            VALUES (@Device, @Card, @Person, @Date, @Time, CASE WHEN @In > @Out THEN 2 ELSE 1 END,
                    GetDate(), 0, 100100)
        END
