            $(DeviceOf) <> N'' AND $(DeviceOf) COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
            AND RIGHT(REPLICATE(N'0', 50) + $(DeviceOf), 50)
                <= RIGHT(REPLICATE(N'0', 50) + N'2147483647', 50)
            AND $(CardFits)
            AND
:r ShortTimeFits.sql
