-- ERP file from schema version 3 to 4: the index of the stock list's movement figures.
CREATE INDEX IF NOT EXISTS IX_TBLSTHAR_STOKHAREKET
    ON TBLSTHAR (STOK_KODU, STHAR_GCKOD, STHAR_ACIKLAMA, STHAR_TARIH, STHAR_GCMIK);
