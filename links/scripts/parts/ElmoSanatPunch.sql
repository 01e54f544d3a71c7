        -- A device that is not a number within int, a card that does not fit the product's card
        -- or a time not of the form HH:MM would fail the device software's own insert or be cut
        -- short: such a punch gets no attendance row, and the staging table keeps its row.
        IF @DeviceText <> N'' AND @DeviceText COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
            AND RIGHT(REPLICATE(N'0', 50) + @DeviceText, 50)
                <= RIGHT(REPLICATE(N'0', 50) + N'2147483647', 50)
            AND $(CardFits)
            AND @StagedTime COLLATE Latin1_General_BIN2 LIKE '[0-2][0-9]:[0-5][0-9]'
            AND @StagedTime <= '23:59'
            SELECT @Card = CONVERT($(CardType), @CardText), @Device = CONVERT(int, @DeviceText),
                @Date = @StagedDate, @Time = @StagedTime
