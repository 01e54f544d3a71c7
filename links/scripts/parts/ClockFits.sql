            $(MinutesOf) <> N'' AND $(MinutesOf) COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
            AND RIGHT(REPLICATE(N'0', 50) + $(MinutesOf), 50)
                <= RIGHT(REPLICATE(N'0', 50) + N'1439', 50)
            AND ($(ReaderOf) IS NULL
                OR ($(ReaderOf) <> N'' AND $(ReaderOf) COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
                    AND RIGHT(REPLICATE(N'0', 50) + $(ReaderOf), 50)
                        <= RIGHT(REPLICATE(N'0', 50) + N'2147483647', 50)))
