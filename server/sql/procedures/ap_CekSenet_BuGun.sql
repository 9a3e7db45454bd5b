-- ap_CekSenet_BuGun: the customer's pending cheques and notes (DURUM P or C) that fall due today, in
-- the columns of ap_CekSenet; cheques before notes.
--
-- @param  CARIKOD   the customer

-- @include cek_senet.sql
 WHERE C.CARI_KOD = :CARIKOD
   AND C.DURUM IN ('P', 'C')
   AND date(C.VADE_TARIHI) = date(GETDATE())
 ORDER BY C.EVRAK_TIPI, C.INCKEYNO
