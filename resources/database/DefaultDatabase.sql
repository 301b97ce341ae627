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
