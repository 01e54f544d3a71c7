            $(UserIdOf) <> N'' AND $(UserIdOf) COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
            AND RIGHT(REPLICATE(N'0', 50) + $(UserIdOf), 50)
                <= RIGHT(REPLICATE(N'0', 50) + N'9223372036854775807', 50)
            AND ($(DevIDOf) IS NULL
                OR ($(DevIDOf) <> N'' AND $(DevIDOf) COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
                    AND RIGHT(REPLICATE(N'0', 50) + $(DevIDOf), 50)
                        <= RIGHT(REPLICATE(N'0', 50) + N'2147483647', 50)))
