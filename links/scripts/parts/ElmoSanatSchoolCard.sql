:setvar CardText "LTRIM(RTRIM(Card))"
:setvar CardFits "$(CardOf) <> N'' AND $(CardOf) COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%' AND RIGHT(REPLICATE(N'0', 50) + $(CardOf), 50) <= RIGHT(REPLICATE(N'0', 50) + N'9223372036854775807', 50)"
:setvar CardType bigint
:setvar CardCollation ""
