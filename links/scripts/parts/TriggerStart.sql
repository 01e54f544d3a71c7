CREATE TRIGGER [dbo].[$(Trigger)] ON [dbo].[$(Table)]
FOR INSERT
AS
BEGIN
    -- IOTorvisk link: 9=9
    -- The rows of the device software's insert, taken before any statement here counts its own.
    DECLARE @Rows int
    SET @Rows = @@ROWCOUNT
    SET NOCOUNT ON
    IF @Rows = 0 RETURN
