        -- nDateTime counts seconds from 1970-01-01 00:00, with no time-zone shift.
        SELECT @Card = @nUserId, @Device = @nReaderIdn,
            @Time = $(Product).dbo.str_GetShortTime(dateadd(ss, @nDateTime, '19700101')),
            @Date = $(Product).dbo.Str_MiladiToShamsiStr(dateadd(ss, @nDateTime, '19700101'))
