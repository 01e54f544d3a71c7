        -- Every punch of the insert in one statement, as the link reads one, in the order they
        -- happened, with the active person of its card. The card goes in by its bytes, so that
        -- the code column's own collation decides, and meets the persons in one join.
:setvar PunchSource inserted
        SELECT Punched.Moment, Persons.Person, Punched.Card, Punched.Device,
            $(KnownDate) AS xDate,
            $(KnownTime) AS xTime
        FROM (SELECT ROW_NUMBER() OVER (ORDER BY $(PunchOrder)) AS Moment, Card, Device,
                     PunchedAt, xDate, xTime,
                     CONVERT(nvarchar(50), CONVERT(varbinary(100), CAST(Card AS nvarchar(50))))
                         AS CardKey
              FROM
:r $(Punches)Read.sql
             ) AS Punched
            JOIN (SELECT People.$(PersonCard) AS Code, MIN(People.$(PersonKey)) AS Person
                  FROM $(PersonTable) AS People
                  WHERE $(PersonActive)
                  GROUP BY People.$(PersonCard)) AS Persons
                ON Persons.Code = Punched.CardKey
:r $(KnownTimes)
