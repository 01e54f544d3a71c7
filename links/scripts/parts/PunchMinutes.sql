            -- Neither the short time nor the date changes within a minute: each function is
            -- called once a minute of the insert, with the minute's first punch. A punch without
            -- a time, or one whose minute gives nothing, is converted alone.
            LEFT JOIN (SELECT DATEDIFF(dd, 0, PunchedAt) AS Day,
                           DATEPART(hh, PunchedAt) * 60 + DATEPART(mi, PunchedAt) AS Minute,
                           CONVERT($(DateType), $(Product).dbo.Str_MiladiToShamsiStr(MIN(PunchedAt)))
                               AS xDate,
                           CONVERT($(TimeType), $(Product).dbo.str_GetShortTime(MIN(PunchedAt)))
                               AS xTime
                       FROM @Punched
                       WHERE PunchedAt IS NOT NULL
                       GROUP BY DATEDIFF(dd, 0, PunchedAt),
                           DATEPART(hh, PunchedAt) * 60 + DATEPART(mi, PunchedAt)) AS Minutes
                ON Minutes.Day = DATEDIFF(dd, 0, Punched.PunchedAt)
                    AND Minutes.Minute
                        = DATEPART(hh, Punched.PunchedAt) * 60 + DATEPART(mi, Punched.PunchedAt)
