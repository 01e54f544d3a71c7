IF EXISTS (SELECT * FROM dbo.sysobjects
           WHERE id = object_id(N'[dbo].[Clock_Insert]') AND OBJECTPROPERTY(id, N'IsTrigger') = 1)
DROP TRIGGER [dbo].[Clock_Insert]
