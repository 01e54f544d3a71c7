1=1
-- As its link, this transfer runs in the SMS product's own database: its tables are the current
-- ones.
:r LocalSmsProduct.sql
:setvar Punches Clock
:setvar RowsOf DirectedRows.sql
:setvar HeldType io.[Type]
:r Transfer.sql
