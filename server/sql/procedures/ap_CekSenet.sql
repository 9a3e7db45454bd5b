-- ap_CekSenet: the customer's pending cheques and notes: those still in the portfolio or endorsed
-- on (DURUM P or C) that fall due today or later, the nearest first.
--
-- @param  CARIKOD   the customer

-- @include cek_senet.sql
 WHERE C.CARI_KOD = :CARIKOD
   AND C.DURUM IN ('P', 'C')
   AND date(C.VADE_TARIHI) >= date(GETDATE())
 ORDER BY C.VADE_TARIHI, C.INCKEYNO
