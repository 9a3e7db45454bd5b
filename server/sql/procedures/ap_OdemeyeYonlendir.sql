-- ap_OdemeyeYonlendir: whether the customer must pay an order by card before it is placed, and how
-- much. One row for a known customer: ODEME_ONCE 1 when the customer card asks for payment first
-- (PESIN_ODEME) and the placer is the dealer (a salesman's order is never diverted), else 0; TUTAR
-- the grand total, with the customer card's transport fee when NAKLIYE is set. No row for an
-- unknown customer (no diversion).
--
-- @param CARIKOD     the customer
-- @param TUTAR       the basket's grand total
-- @param NAKLIYE     true: the transport fee applies
-- @param PLASIYERMI  true (or 'E') for a salesman

SELECT CASE WHEN C.PESIN_ODEME <> 0
             AND upper(IFNULL(:PLASIYERMI, '')) NOT IN ('E', '1', 'TRUE') THEN 1 ELSE 0 END AS ODEME_ONCE,
       ROUND(IFNULL(:TUTAR, 0)
             + CASE WHEN upper(IFNULL(:NAKLIYE, '')) IN ('E', '1', '1.0', 'TRUE') THEN C.NAKLIYE_UCRETI ELSE 0 END,
             2) AS TUTAR
  FROM TB_CARISABIT C
 WHERE C.cari_kod = :CARIKOD;
