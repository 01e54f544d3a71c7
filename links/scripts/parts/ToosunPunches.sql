            -- A card or device that does not fit its number type gets no row, and the device
            -- keeps its own.
            SELECT Moment,
                CASE WHEN CardFits = 1 AND DeviceFits = 1
                     THEN CONVERT($(CardType), UserIdText) END AS Card,
                CASE WHEN DeviceFits = 1 THEN CONVERT($(DeviceType), DevIDText) END AS Device,
                CASE WHEN CardFits = 1 AND DeviceFits = 1
                     THEN CONVERT($(DateType), $(Product).dbo.Str_MiladiToShamsiStr([DateTime]))
                END AS xDate,
                CASE WHEN CardFits = 1 AND DeviceFits = 1
                     THEN CONVERT($(TimeType), $(Product).dbo.str_GetShortTime([DateTime]))
                END AS xTime
            FROM (
                SELECT Moment, [DateTime], UserIdText, DevIDText,
                    CASE WHEN UserIdText <> N''
                        AND UserIdText COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
                        AND RIGHT(REPLICATE(N'0', 50) + UserIdText, 50)
                            <= RIGHT(REPLICATE(N'0', 50) + N'9223372036854775807', 50)
                    THEN 1 ELSE 0 END AS CardFits,
                    CASE WHEN DevIDText IS NULL
                        OR (DevIDText <> N''
                            AND DevIDText COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
                            AND RIGHT(REPLICATE(N'0', 50) + DevIDText, 50)
                                <= RIGHT(REPLICATE(N'0', 50) + N'2147483647', 50))
                    THEN 1 ELSE 0 END AS DeviceFits
                FROM (
                    SELECT ROW_NUMBER() OVER (ORDER BY [DateTime]) AS Moment, [DateTime],
                        LTRIM(RTRIM(CONVERT(nvarchar(50), UserId))) AS UserIdText,
                        LTRIM(RTRIM(CONVERT(nvarchar(50), DevID))) AS DevIDText
                    FROM inserted
                ) AS Stored
            ) AS Checked
