-- The pairs are done with.
DROP TABLE #TransferStored
DROP TABLE #TransferPair
:r $(TimesOfPunches)
