1=1
:r SmsProduct.sql
:setvar PersonActive "(People.Disable IS NULL OR People.Disable = 0)"
:setvar Punches BioStar
:setvar RowsOf DirectedRows.sql
:setvar HeldType io.[Type]
:r Transfer.sql
