                    -- The card as a number within bigint, as the school product's cards are.
                    CASE WHEN CardText <> N''
                        AND CardText COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
                        AND RIGHT(REPLICATE(N'0', 50) + CardText, 50)
                            <= RIGHT(REPLICATE(N'0', 50) + N'9223372036854775807', 50)
                    THEN CONVERT($(CardType), CardText) END
