-- A log holds few distinct pairs of the values the read checks, and their checks are most of what
-- reading it costs: each distinct pair is checked and converted once, by the link's own read, and
-- every punch takes its pair's answer. Values equal in a binary collation are alike to the read,
-- which trims them.
IF OBJECT_ID(N'tempdb..#TransferStored') IS NOT NULL DROP TABLE #TransferStored
IF OBJECT_ID(N'tempdb..#TransferPair') IS NOT NULL DROP TABLE #TransferPair
