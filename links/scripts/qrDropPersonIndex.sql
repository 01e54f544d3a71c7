1=1
-- Drops the program's own index from a product's attendance table, by its name: no other index
-- of the table. The database is bracketed; the table is the program's own.
DROP INDEX [IX_IOTorvisk_PersonDate] ON [dbo].4=4
