            -- A device that is not a number within int, a card that does not fit its type or a
            -- time not of the form HH:MM gets no attendance row, and the staging table keeps its
            -- row.
            SELECT Moment,
                CASE WHEN DeviceFits = 1 AND TimeFits = 1 THEN
:r $(ElmoSanatCard).sql
                END AS Card,
                CASE WHEN DeviceFits = 1 THEN CONVERT($(DeviceType), DeviceText) END AS Device,
                CONVERT($(DateType), [Date]) AS xDate,
                CONVERT($(TimeType), [Time]) AS xTime
            FROM (
                SELECT Moment, Card, CardText, DeviceText, [Date], [Time],
                    CASE WHEN DeviceText <> N''
                        AND DeviceText COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
                        AND RIGHT(REPLICATE(N'0', 50) + DeviceText, 50)
                            <= RIGHT(REPLICATE(N'0', 50) + N'2147483647', 50)
                    THEN 1 ELSE 0 END AS DeviceFits,
                    CASE WHEN [Time] COLLATE Latin1_General_BIN2 LIKE '[0-2][0-9]:[0-5][0-9]'
                        AND [Time] <= '23:59'
                    THEN 1 ELSE 0 END AS TimeFits
                FROM (
                    SELECT ROW_NUMBER() OVER (ORDER BY [Date], [Time], Id) AS Moment,
                        Card, LTRIM(RTRIM(Card)) AS CardText, LTRIM(RTRIM(Device)) AS DeviceText,
                        [Date], [Time]
                    FROM inserted
                ) AS Stored
            ) AS Checked
