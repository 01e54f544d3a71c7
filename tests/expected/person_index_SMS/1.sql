use [Meldane] 

-- The program's own index on a product's attendance table: a link's read of one person's rows of
-- a date then seeks them instead of reading the whole table, and finds the time and the type it
-- takes in the index itself. Made only where no enabled index leads with the person column yet,
-- ours or the site's. The database is bracketed; the table and the column are the program's own.
IF NOT EXISTS (
    SELECT * FROM sys.indexes AS Indexes
        JOIN sys.index_columns AS Keys ON Keys.object_id = Indexes.object_id
            AND Keys.index_id = Indexes.index_id AND Keys.key_ordinal = 1
        JOIN sys.columns AS Cols ON Cols.object_id = Keys.object_id
            AND Cols.column_id = Keys.column_id
    WHERE Indexes.object_id = OBJECT_ID(N'[dbo].[tbl_IO]') AND Cols.name = N'Member_Ref'
        AND Indexes.is_disabled = 0 AND Indexes.is_hypothetical = 0)
    CREATE NONCLUSTERED INDEX [IX_IOTorvisk_PersonDate] ON [dbo].[tbl_IO] ([Member_Ref], xDate)
        INCLUDE (xTime, [Type])