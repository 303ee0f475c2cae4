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
