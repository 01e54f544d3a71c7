use [Meldane] 

-- Drops the program's own index from a product's attendance table, and no other. The database is
-- bracketed; the table is the program's own.
IF EXISTS (SELECT * FROM sys.indexes
           WHERE name = N'IX_IOTorvisk_PersonDate' AND object_id = OBJECT_ID(N'[dbo].[tbl_IO]'))
    DROP INDEX [IX_IOTorvisk_PersonDate] ON [dbo].[tbl_IO]