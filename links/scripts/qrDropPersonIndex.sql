1=1
-- Drops the program's own index from a product's attendance table, and no other. The database is
-- bracketed; the table is the program's own.
IF EXISTS (SELECT * FROM sys.indexes
           WHERE name = N'IX_IOTorvisk_PersonDate' AND object_id = OBJECT_ID(3=3))
    DROP INDEX [IX_IOTorvisk_PersonDate] ON [dbo].4=4
