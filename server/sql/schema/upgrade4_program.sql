-- Program file from schema version 3 to 4: a brand's items in code order.
DROP INDEX IF EXISTS IX_TB_STOKSABIT_MARKA;
CREATE INDEX IX_TB_STOKSABIT_MARKA ON TB_STOKSABIT (MARKA, STOK_KODU);
