            -- Only minutes of one day, 0 to 1439, make a clock time the gate can read, and only a
            -- reader code that is a number within int fits the attendance table's Device: any
            -- other value would fail the clock software's own insert, so that punch gets no row.
            -- Clock_BRecState is not read: the direction rule decides the type.
            SELECT Moment,
                CASE WHEN TimeFits = 1 AND DeviceFits = 1
                     THEN CONVERT($(CardType), Clock_BarCode) END AS Card,
                CASE WHEN DeviceFits = 1 THEN CONVERT($(DeviceType), Clock_BRdrCode) END AS Device,
                CONVERT($(DateType), Clock_BDate) AS xDate,
                CASE WHEN TimeFits = 1
                     THEN RIGHT('0' + CONVERT(varchar(2), CONVERT(int, MinutesText) / 60), 2) + ':'
                         + RIGHT('0' + CONVERT(varchar(2), CONVERT(int, MinutesText) % 60), 2)
                END AS xTime
            FROM (
                SELECT Moment, Clock_BarCode, Clock_BRdrCode, Clock_BDate, MinutesText,
                    CASE WHEN MinutesText <> N''
                        AND MinutesText COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
                        AND RIGHT(REPLICATE(N'0', 50) + MinutesText, 50)
                            <= RIGHT(REPLICATE(N'0', 50) + N'1439', 50)
                    THEN 1 ELSE 0 END AS TimeFits,
                    CASE WHEN ReaderText IS NULL
                        OR (ReaderText <> N''
                            AND ReaderText COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
                            AND RIGHT(REPLICATE(N'0', 50) + ReaderText, 50)
                                <= RIGHT(REPLICATE(N'0', 50) + N'2147483647', 50))
                    THEN 1 ELSE 0 END AS DeviceFits
                FROM (
                    SELECT ROW_NUMBER() OVER (ORDER BY Clock_BDate, Clock_BTime) AS Moment,
                        Clock_BarCode, Clock_BRdrCode, Clock_BDate,
                        LTRIM(RTRIM(CONVERT(nvarchar(50), Clock_BTime))) AS MinutesText,
                        LTRIM(RTRIM(Clock_BRdrCode)) AS ReaderText
                    FROM inserted
                ) AS Stored
            ) AS Checked
