        -- Every punch of the insert in one statement, as the link reads one, in the order they
        -- happened, with the active person of its card (looked up by the card's bytes, so that
        -- the code column's own collation decides).
:setvar PunchSource inserted
        SELECT Moment, Person, Card, Device, xDate, xTime
        FROM (SELECT ROW_NUMBER() OVER (ORDER BY $(PunchOrder)) AS Moment, Card, Device,
                     $(KnownDate) AS xDate, $(KnownTime) AS xTime,
                     (SELECT MIN(People.$(PersonKey)) FROM $(PersonTable) AS People
                      WHERE People.$(PersonCard)
                              = CONVERT(nvarchar(50), CONVERT(varbinary(100), CAST(Punches.Card AS nvarchar(50))))
                          AND $(PersonActive)) AS Person
              FROM
:r $(Punches)Read.sql
             ) AS Punched
        WHERE Person IS NOT NULL
