        -- A card or device that does not fit its number type would fail the device software's
        -- own insert: such a punch gets no attendance row, and the device keeps its row.
        IF @UserIdText <> N'' AND @UserIdText COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
            AND RIGHT(REPLICATE(N'0', 50) + @UserIdText, 50)
                <= RIGHT(REPLICATE(N'0', 50) + N'9223372036854775807', 50)
            AND (@DevIDText IS NULL
                OR (@DevIDText <> N'' AND @DevIDText COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
                    AND RIGHT(REPLICATE(N'0', 50) + @DevIDText, 50)
                        <= RIGHT(REPLICATE(N'0', 50) + N'2147483647', 50)))
            SELECT @Card = CONVERT(bigint, @UserIdText), @Device = CONVERT(int, @DevIDText),
                @Time = $(Product).dbo.str_GetShortTime(@DateTime),
                @Date = $(Product).dbo.Str_MiladiToShamsiStr(@DateTime)
