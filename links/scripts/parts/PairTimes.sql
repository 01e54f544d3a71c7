-- Each punch came with its date and short time; the pairs are done with.
DROP TABLE #TransferStored
DROP TABLE #TransferPair
