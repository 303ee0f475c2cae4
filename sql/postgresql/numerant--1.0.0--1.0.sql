-- From the first release, whose extension took the engine's version (1.0.0),
-- to version 1.0 of the SQL interface: the two functions as they were, and
-- each of them for a number given as a numeric or an integer; run by ALTER
-- EXTENSION numerant UPDATE.
\echo Use "ALTER EXTENSION numerant UPDATE" to load this file. \quit

-- A number given as a numeric, or as an integer of any width (which
-- PostgreSQL casts to numeric exactly), is its decimal text as PostgreSQL
-- writes it, never with an exponent: the same functions, inlined by the
-- planner. (One numeric form, not one for bigint beside it: an integer
-- literal would fit both, and neither would be chosen.)
CREATE FUNCTION numerant_convert(number numeric, input_base bigint, output_base bigint)
RETURNS text
AS 'SELECT numerant_convert(number::text, input_base, output_base)'
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION numerant_try_convert(number numeric, input_base bigint, output_base bigint)
RETURNS text
AS 'SELECT numerant_try_convert(number::text, input_base, output_base)'
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
