            -- Neither the short time nor the date changes within a minute: each function is
            -- called once a minute of the insert, with the minute's first punch. A punch without
            -- a time, or one whose minute gives nothing, is converted alone.
            LEFT JOIN (SELECT Day, Minute,
                           CONVERT($(DateType), $(Product).dbo.Str_MiladiToShamsiStr(MIN(PunchedAt)))
                               AS xDate,
                           CONVERT($(TimeType), $(Product).dbo.str_GetShortTime(MIN(PunchedAt)))
                               AS xTime
                       FROM (SELECT PunchedAt, DATEDIFF(dd, 0, PunchedAt) AS Day,
                                 DATEPART(hh, PunchedAt) * 60 + DATEPART(mi, PunchedAt) AS Minute
                             FROM
:r $(Punches)Read.sql
                             WHERE PunchedAt IS NOT NULL) AS Timed
                       GROUP BY Day, Minute) AS Minutes
                ON Minutes.Day = DATEDIFF(dd, 0, Punched.PunchedAt)
                    AND Minutes.Minute
                        = DATEPART(hh, Punched.PunchedAt) * 60 + DATEPART(mi, Punched.PunchedAt)
