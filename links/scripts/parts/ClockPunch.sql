        -- Only minutes of one day, 0 to 1439, make a clock time the gate can read, and only a
        -- reader code that is a number within int fits the attendance table's Device: any
        -- other value would fail the clock software's own insert, so that punch gets no row.
:setvar MinutesOf @MinutesText
:setvar ReaderOf @ReaderText
        IF
:r ClockFits.sql
        BEGIN
            SET @Minutes = CONVERT(int, @MinutesText)
            SELECT @Card = @Clock_BarCode, @Device = @Clock_BRdrCode, @Date = @Clock_BDate,
                @Time = RIGHT('0' + CONVERT(varchar(2), @Minutes / 60), 2) + ':'
                    + RIGHT('0' + CONVERT(varchar(2), @Minutes % 60), 2)
        END
