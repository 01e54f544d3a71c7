1=1
Delete From TB_USER
GO
