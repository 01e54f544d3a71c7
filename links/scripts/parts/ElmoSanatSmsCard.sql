:setvar CardText Card
:setvar CardFits "LEN($(CardOf)) <= 20"
:setvar CardType nvarchar(20)
