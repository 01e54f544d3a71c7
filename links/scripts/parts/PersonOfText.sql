-- A card matches the person of the lowest key among the active persons whose code is the card
-- as text, compared in the code column's own collation, as the link compares it. Each card is
-- looked up once, by its bytes.
UPDATE e SET Person = Found.Person
FROM #TransferEvent AS e
JOIN (SELECT Cards.Bytes, MIN(People.$(PersonKey)) AS Person
      FROM (SELECT DISTINCT CONVERT(varbinary(100), CAST(Card AS nvarchar(50))) AS Bytes
            FROM #TransferEvent WHERE Card IS NOT NULL) AS Cards
      JOIN $(PersonTable) AS People
        ON People.$(PersonCard) = CONVERT(nvarchar(50), Cards.Bytes)
      WHERE $(PersonActive)
      GROUP BY Cards.Bytes) AS Found
  ON Found.Bytes = CONVERT(varbinary(100), CAST(e.Card AS nvarchar(50)))
