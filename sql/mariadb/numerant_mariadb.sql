-- numerant's functions in MariaDB, once the module is in the server's
-- plugin folder (the package puts it there): run as a user who may create
-- functions, mariadb < /usr/share/mariadb-plugin-numerant/numerant_mariadb.sql
-- DROP FUNCTION numerant_convert; DROP FUNCTION numerant_try_convert;
-- removes them.
CREATE FUNCTION IF NOT EXISTS numerant_convert RETURNS STRING SONAME 'numerant_mariadb.so';
CREATE FUNCTION IF NOT EXISTS numerant_try_convert RETURNS STRING SONAME 'numerant_mariadb.so';
