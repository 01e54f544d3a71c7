        -- Only minutes of one day, 0 to 1439, make a clock time the gate can read, and only a
        -- reader code that is a number within int fits the attendance table's Device: any
        -- other value would fail the clock software's own insert, so that punch gets no row.
        IF @MinutesText <> N'' AND @MinutesText COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
            AND RIGHT(REPLICATE(N'0', 50) + @MinutesText, 50)
                <= RIGHT(REPLICATE(N'0', 50) + N'1439', 50)
            AND (@ReaderText IS NULL
                OR (@ReaderText <> N'' AND @ReaderText COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
                    AND RIGHT(REPLICATE(N'0', 50) + @ReaderText, 50)
                        <= RIGHT(REPLICATE(N'0', 50) + N'2147483647', 50)))
        BEGIN
            SET @Minutes = CONVERT(int, @MinutesText)
            SELECT @Card = @Clock_BarCode, @Device = @Clock_BRdrCode, @Date = @Clock_BDate,
                @Time = RIGHT('0' + CONVERT(varchar(2), @Minutes / 60), 2) + ':'
                    + RIGHT('0' + CONVERT(varchar(2), @Minutes % 60), 2)
        END
