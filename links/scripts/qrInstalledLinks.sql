-- The insert triggers of one device database, each with the schema and name of its table, the
-- product its text writes to (0 SMS, 1 school, 2 school buffet; NULL when the text names none or
-- cannot be read), whether it is enabled, when it was created and its text, which tells what it
-- is. Read from that database's catalog by three-part names, so that the connection stays in its
-- own database. The database's id comes first, one row of one column: NULL when the server has no
-- database of that name, which is then why its catalog cannot be read.
SELECT DB_ID(3=3) AS DatabaseId
SELECT Tables.name AS TableName, Schemas.name AS SchemaName, Triggers.name AS TriggerName,
    CASE
        WHEN UPPER(Modules.definition) LIKE N'%ANS[_]BOOFEIO%' THEN 2
        WHEN UPPER(Modules.definition) LIKE N'%QUILBET.%' THEN 1
        WHEN UPPER(Modules.definition) LIKE N'%MELDANE.%' THEN 0
        -- The Clock 6000 link lives in the SMS product's database and names its tables alone.
        WHEN UPPER(Modules.definition) LIKE N'%SMS[_]MEMBER%' THEN 0
    END AS Target,
    CASE WHEN Triggers.is_disabled = 0 THEN 1 ELSE 0 END AS Enabled,
    CONVERT(nvarchar(19), Triggers.create_date, 120) AS Created,
    Modules.definition AS Definition
FROM 1=1.sys.triggers AS Triggers
    JOIN 1=1.sys.objects AS Tables ON Tables.object_id = Triggers.parent_id
    JOIN 1=1.sys.schemas AS Schemas ON Schemas.schema_id = Tables.schema_id
    LEFT JOIN 1=1.sys.sql_modules AS Modules ON Modules.object_id = Triggers.object_id
WHERE Triggers.parent_class = 1
ORDER BY Tables.name, Triggers.name
