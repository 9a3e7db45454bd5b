-- ERP file from schema version 4 to 5: the TURKCE collation sorts Â Î Û with A İ U, so every index
-- on a TURKCE column is rebuilt in the new order.
REINDEX TURKCE;
