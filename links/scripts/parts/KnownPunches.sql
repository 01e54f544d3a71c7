        -- Each punch with the active person of its card, if there is one. A punch whose values
        -- do not fit has no card: it gets no row, and never fails the device software's insert.
        -- The card is compared through its bytes, as a variable would be: in the person table's
        -- own collation, whatever the device database's is.
        SELECT Punch.Moment, Punch.Card, Punch.Device, Punch.xDate, Punch.xTime,
            (SELECT MIN(People.$(PersonKey)) FROM $(PersonTable) AS People
             WHERE People.$(PersonCard) = CONVERT(nvarchar(50),
                     CONVERT(varbinary(100), CAST(Punch.Card AS nvarchar(50))))
                 AND $(PersonActive)) AS Person
        FROM (
:r $(Punches).sql
        ) AS Punch
