-- A card matches the person of the lowest key among the active persons whose code is the card
-- as text, compared in the code column's own collation, as the link compares it. Each card is
-- looked up once, by its bytes, and the punches meet the persons by the card as they hold it (a
-- text in its binary collation, which tells apart all that any collation does).
CREATE TABLE #TransferCard (Card $(CardType) $(CardCollation) NOT NULL PRIMARY KEY, Person int NOT NULL)
INSERT INTO #TransferCard (Card, Person)
SELECT Cards.Card, MIN(People.$(PersonKey))
FROM (SELECT DISTINCT Card $(CardCollation) AS Card FROM #TransferEvent WHERE Card IS NOT NULL)
         AS Cards
JOIN $(PersonTable) AS People
  ON People.$(PersonCard) = CONVERT(nvarchar(50), CONVERT(varbinary(100), CAST(Cards.Card AS nvarchar(50))))
WHERE $(PersonActive)
GROUP BY Cards.Card
UPDATE e SET Person = Found.Person
FROM #TransferEvent AS e
JOIN #TransferCard AS Found ON Found.Card = e.Card $(CardCollation)
DROP TABLE #TransferCard
