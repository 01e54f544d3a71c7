            -- nDateTime counts seconds from 1970-01-01 00:00, with no time-zone shift.
            SELECT ROW_NUMBER() OVER (ORDER BY Stored.nDateTime) AS Moment,
                CONVERT($(CardType), Stored.nUserId) AS Card,
                CONVERT($(DeviceType), Stored.nReaderIdn) AS Device,
                CONVERT($(DateType), $(Product).dbo.Str_MiladiToShamsiStr(
                    dateadd(ss, CONVERT(int, Stored.nDateTime), '19700101'))) AS xDate,
                CONVERT($(TimeType), $(Product).dbo.str_GetShortTime(
                    dateadd(ss, CONVERT(int, Stored.nDateTime), '19700101'))) AS xTime
            FROM inserted AS Stored
