    DECLARE @nDateTime int
    DECLARE @nUserId nvarchar(20)
    DECLARE @nReaderIdn int
:setvar StoredAssign "@nDateTime = nDateTime, @nUserId = nUserId, @nReaderIdn = nReaderIdn"
:setvar StoredColumns "nDateTime, nUserId, nReaderIdn"
:setvar StoredOrder nDateTime
:setvar StoredInto "@nDateTime, @nUserId, @nReaderIdn"
