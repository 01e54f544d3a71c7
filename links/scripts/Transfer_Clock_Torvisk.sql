1=1
-- As its link, this transfer runs in the SMS product's own database: its tables are the current
-- ones.
:r LocalSmsProduct.sql
:setvar Punches Clock
:setvar RowsOf DirectedRows.sql
:setvar TypeColumn ", [Type]"
:r Transfer.sql
