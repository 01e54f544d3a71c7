            $(ShortTimeOf) COLLATE Latin1_General_BIN2 LIKE '[0-2][0-9]:[0-5][0-9]'
            AND $(ShortTimeOf) <= '23:59'
