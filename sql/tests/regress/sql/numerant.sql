-- The README's examples, as a user types them.
CREATE EXTENSION numerant;
SELECT numerant_convert('14.5', 10, 2);
SELECT numerant_convert('-ZZ.Z', 36, 10);
SELECT numerant_convert('0.1', 10, 3);
SELECT number, numerant_try_convert(number, 10, 16) AS hex
FROM (VALUES ('255'), ('4095.5'), ('12A'), ('-1')) AS t(number);
SELECT numerant_convert('12A', 10, 2);
SELECT numerant_convert('7', 10, 37);
SELECT numerant_convert(NULL, 10, 2) IS NULL AS is_null;
-- A number given as an integer or a numeric: its decimal text.
SELECT numerant_convert(255, 10, 16), numerant_convert(14.5, 10, 2);
-- An index on the digits.
CREATE TABLE ids(id bigint, code text);
INSERT INTO ids SELECT n, numerant_convert(n::text, 10, 36) FROM generate_series(1, 1000) AS n;
CREATE INDEX ids_by_decimal ON ids (numerant_convert(code, 36, 10));
SELECT id, code FROM ids WHERE numerant_convert(code, 36, 10) = '999';
