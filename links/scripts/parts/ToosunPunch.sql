        -- A card or device that does not fit its number type would fail the device software's
        -- own insert: such a punch gets no attendance row, and the device keeps its row.
:setvar UserIdOf @UserIdText
:setvar DevIDOf @DevIDText
        IF
:r ToosunFits.sql
            SELECT @Card = CONVERT(bigint, @UserIdText), @Device = CONVERT(int, @DevIDText),
                @Time = $(Product).dbo.str_GetShortTime(@DateTime),
                @Date = $(Product).dbo.Str_MiladiToShamsiStr(@DateTime)
