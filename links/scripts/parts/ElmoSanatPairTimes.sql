-- The stored cards are done with.
DROP TABLE #TransferStoredCard
:r PairTimes.sql
