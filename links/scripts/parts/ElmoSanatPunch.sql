        -- A device that is not a number within int, a card that does not fit the product's card
        -- or a time not of the form HH:MM would fail the device software's own insert or be cut
        -- short: such a punch gets no attendance row, and the staging table keeps its row.
:setvar DeviceOf @DeviceText
:setvar ShortTimeOf @StagedTime
        IF
:r ElmoSanatFits.sql
            SELECT @Card = CONVERT($(CardType), @CardText), @Device = CONVERT(int, @DeviceText),
                @Date = @StagedDate, @Time = @StagedTime
