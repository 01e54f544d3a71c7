    DECLARE @nDateTime int
    DECLARE @nUserId nvarchar(20)
    DECLARE @nReaderIdn int
    DECLARE Stored CURSOR LOCAL FAST_FORWARD FOR
        SELECT nDateTime, nUserId, nReaderIdn FROM inserted ORDER BY nDateTime
:setvar StoredInto "@nDateTime, @nUserId, @nReaderIdn"
