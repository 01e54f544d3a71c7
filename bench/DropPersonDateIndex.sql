use [$(Database)]
GO
DROP INDEX [IX_IOTorvisk_PersonDate] ON [dbo].[$(Table)]
