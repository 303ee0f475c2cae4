-- From the first release, whose extension took the engine's version (1.0.0),
-- to version 1.0 of the SQL interface: the same two functions, unchanged;
-- run by ALTER EXTENSION numerant UPDATE.
\echo Use "ALTER EXTENSION numerant UPDATE" to load this file. \quit
