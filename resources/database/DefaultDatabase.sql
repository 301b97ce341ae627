-- The tables the schema upgrade never creates, with the columns every older
-- layout already had. The upgrade run after this script adds the rest, so a
-- new default database and an upgraded old one end with the same layout.
-- Congregation names take 100 characters (the new-congregation dialog allows
-- that many); names of people 50, like every other name column.

CREATE TABLE [Home Talks] ([id] Autoincrement, [Last Given] TIMESTAMP, [Talk Number] INTEGER,
    [Speaker] VARCHAR(50) NULL, [Congregation] VARCHAR(100) NULL, [Chairman] VARCHAR(50) NULL,
    [Reader] VARCHAR(50) NULL);

CREATE TABLE [Away Talks] ([id] Autoincrement, [Talk Date] TIMESTAMP, [Talk Number] INTEGER,
    [Brother] VARCHAR(50) NULL, [Congregation] VARCHAR(100) NULL);

CREATE TABLE [Public Talk Titles] ([id] Autoincrement, [Talk Number] INTEGER, [Theme] VARCHAR(255) NULL,
    [Category] VARCHAR(100) NULL, [Last Heared] TIMESTAMP, [Times Heared] INTEGER);

CREATE TABLE [Public Talk Categories] ([id] Autoincrement, [Category] VARCHAR(100) NULL,
    [Description] VARCHAR(255) NULL);

CREATE TABLE [Congregations] ([id] Autoincrement, [Congregations] VARCHAR(100) NULL, [Time] VARCHAR(50) NULL,
    [Last Invited] TIMESTAMP);

CREATE TABLE [Congregation Speakers] ([id] Autoincrement, [Congregation] VARCHAR(100) NULL,
    [Speaker] VARCHAR(50) NULL);

-- Present from the start, so the one-time move of the old duty tables never
-- runs on a new database.
CREATE TABLE [Brothers] ([BrotherID] Autoincrement,[BrotherName] VARCHAR(50) NOT NULL, [BrotherChairman] BIT,
    [BrotherReader] BIT, [BrotherConductorWT] BIT, [BrotherInterpreter] BIT, [BrotherHospitality] BIT);

-- The indexes the pages' look-ups by name, talk number and date use. The
-- columns' own collation applies, so comparisons of names can use them. The
-- schema upgrade makes the same ones (and those of the tables it makes).
CREATE INDEX [Congregations by Name] ON [Congregations] ([Congregations]);
CREATE INDEX [Congregation Speakers by Name] ON [Congregation Speakers] ([Congregation], [Speaker]);
CREATE INDEX [Public Talk Titles by Number] ON [Public Talk Titles] ([Talk Number]);
CREATE INDEX [Home Talks by Talk] ON [Home Talks] ([Talk Number], [Last Given]);
CREATE INDEX [Home Talks by Congregation] ON [Home Talks] ([Congregation], [Speaker], [Last Given]);
CREATE INDEX [Home Talks by Date] ON [Home Talks] ([Last Given]);
CREATE INDEX [Away Talks by Congregation] ON [Away Talks] ([Congregation], [Talk Date]);
CREATE INDEX [Away Talks by Date] ON [Away Talks] ([Talk Date]);
