    DECLARE @nDateTime int
    DECLARE @nUserId nvarchar(20)
    DECLARE @nReaderIdn int
:r BioStarTexts.sql
:setvar StoredAssign "@nDateTime = nDateTime, @nUserId = nUserId, @nReaderIdn = nReaderIdn"
