-- A card matches the person of the lowest key among the active persons whose code, read as an
-- integer, is the card ("0123" is card 123); only digit strings within int are read, behind a
-- CASE, so that no other person's code can make the conversion fail.
UPDATE e SET Person = Found.Person
FROM #TransferEvent AS e
JOIN (SELECT Code, MIN($(PersonKey)) AS Person
      FROM (SELECT People.$(PersonKey),
                   CASE WHEN People.$(PersonCard) <> N''
                             AND People.$(PersonCard) COLLATE Latin1_General_BIN2 NOT LIKE N'%[^0-9]%'
                             AND LEN(People.$(PersonCard)) <= 50
                             AND RIGHT(REPLICATE(N'0', 50) + People.$(PersonCard), 50)
                                 <= RIGHT(REPLICATE(N'0', 50) + N'2147483647', 50)
                        THEN CONVERT(int, People.$(PersonCard)) END AS Code
            FROM $(PersonTable) AS People
            WHERE $(PersonActive)) AS Coded
      WHERE Code IS NOT NULL
      GROUP BY Code) AS Found ON Found.Code = e.Card
