-- The database of the nervalo servers; run as the postgres superuser:
--   sudo -u postgres psql -v password="'…'" -f setup.sql
-- The servers create their tables on first start.
CREATE ROLE nervalo LOGIN PASSWORD :password;
CREATE DATABASE nervalo OWNER nervalo ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8' TEMPLATE template0;
REVOKE ALL ON DATABASE nervalo FROM PUBLIC;
\connect nervalo
REVOKE ALL ON SCHEMA public FROM PUBLIC;
GRANT ALL ON SCHEMA public TO nervalo;
