-- ERP file from schema version 2 to 3: the ERP users.
-- ERP users: the login and password a company is opened with (the salesman's ERP login of the
-- program's user card). AKTIF 'E': the user may log in.
CREATE TABLE IF NOT EXISTS TBLNETSISKULLANICI (
    KULLANICI       TEXT    NOT NULL COLLATE TURKCE PRIMARY KEY,
    SIFRE           TEXT    NOT NULL DEFAULT '',
    ADI             TEXT    NOT NULL DEFAULT '',
    AKTIF           TEXT    NOT NULL DEFAULT 'E' CHECK (AKTIF IN ('E', 'H'))
);
