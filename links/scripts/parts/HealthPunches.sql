-- The two tables of a device table's health read, keyed by the device's own card value as
-- $(CardType): @Punches, its punches by card and day, and @Known, each distinct card of them with
-- its text and how it matches the product's persons. Then the start of the statement that fills
-- @Punches from the one read of the device table, which the device's select ends.
DECLARE @Punches TABLE (Card $(CardType) NULL, DayIndex int NULL, InWeek int NOT NULL,
    IsToday int NOT NULL, Punches int NOT NULL, LastMoment datetime NULL,
    LastShown nvarchar(50) NULL)
DECLARE @Known TABLE (Card $(CardType) NOT NULL, CardKey varbinary(101) NOT NULL,
    CardText nvarchar(50) NULL, Matches int NOT NULL, Active int NOT NULL, HasLeft int NOT NULL)
D=D
INSERT INTO @Punches (Card, DayIndex, InWeek, IsToday, Punches, LastMoment, LastShown)
