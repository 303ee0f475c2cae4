-- numerant's functions, version 1.0 of its SQL interface; loaded by
-- CREATE EXTENSION numerant.
\echo Use "CREATE EXTENSION numerant" to load this file. \quit

CREATE FUNCTION numerant_convert(number text, input_base bigint, output_base bigint)
RETURNS text
AS 'MODULE_PATHNAME', 'numerant_pg_convert'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

COMMENT ON FUNCTION numerant_convert(text, bigint, bigint) IS
'the digits of number, read in input_base, in output_base (2 to 36); an error for a refused number';

CREATE FUNCTION numerant_try_convert(number text, input_base bigint, output_base bigint)
RETURNS text
AS 'MODULE_PATHNAME', 'numerant_pg_try_convert'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

COMMENT ON FUNCTION numerant_try_convert(text, bigint, bigint) IS
'the digits of number, read in input_base, in output_base (2 to 36); NULL for a refused number';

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
