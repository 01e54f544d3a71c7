:r $(Punches)Punch.sql
        -- A punch that does not fit has no card, and so no person: a null card meets no code.
        SELECT @Person = MIN(People.$(PersonKey))
        FROM $(PersonTable) AS People
        WHERE People.$(PersonCard) = CAST(@Card AS nvarchar(50)) AND $(PersonActive)
