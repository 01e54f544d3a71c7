use [$(Database)]
GO
CREATE NONCLUSTERED INDEX [IX_IOTorvisk_PersonDate] ON [dbo].[$(Table)] ($(Person), xDate)
    INCLUDE (xTime, [Type])
