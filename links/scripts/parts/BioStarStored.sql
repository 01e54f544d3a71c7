        @nDateTime int, @nUserId nvarchar(20), @nReaderIdn int
:r BioStarTexts.sql
:setvar StoredAssign "@nDateTime = nDateTime, @nUserId = nUserId, @nReaderIdn = nReaderIdn"
