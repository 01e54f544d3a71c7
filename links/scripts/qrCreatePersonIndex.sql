1=1
-- The program's own index on a product's attendance table: a link's read of one person's rows of
-- a date then seeks them instead of reading the whole table, and finds the time and the type it
-- takes in the index itself. Made only where it is not there yet. The database is bracketed; the
-- table and the person column are the program's own.
IF NOT EXISTS (SELECT * FROM sys.indexes
               WHERE name = N'IX_IOTorvisk_PersonDate' AND object_id = OBJECT_ID(3=3))
    CREATE NONCLUSTERED INDEX [IX_IOTorvisk_PersonDate] ON [dbo].4=4 (5=5, xDate)
        INCLUDE (xTime, [Type])
