1=1
-- The staging table holds what the device software wrote into it since it was made.
:r SmsProduct.sql
:setvar PersonActive "(People.Disable IS NULL OR People.Disable = 0)"
:setvar Punches ElmoSanat
:setvar CardPart ElmoSanatSmsCard.sql
:setvar RowsOf DirectedRows.sql
:setvar HeldType io.[Type]
:r Transfer.sql
