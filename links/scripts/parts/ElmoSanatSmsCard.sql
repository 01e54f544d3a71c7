:setvar CardText Card
:setvar CardFits "LEN($(CardOf)) <= 20"
:setvar CardType nvarchar(20)
:setvar CardCollation "COLLATE Latin1_General_BIN2"
