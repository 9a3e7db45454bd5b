-- The open session of the calling connection, as the rows of a CTE: the newest open login whose code
-- the connection's application name ("code.tN.vX", set at the login) begins with. A connection
-- without a session has no row. P is the salesman card of a salesman-mode login.
    SELECT O.GIRIS_KODU, O.CARI_KOD, O.PLASIYERMI, O.KULLANICITIPI, P.PLASIYER_KODU AS P_PLASIYER,
           P.CARI_KOD AS P_CARI
      FROM TB_OTURUM O
      LEFT JOIN TB_PLASIYER P ON O.PLASIYERMI = 'E' AND P.plasiyer_giris_kodu = O.GIRIS_KODU
     WHERE O.CIKIS_ZAMANI IS NULL
       AND substr(APP_NAME(), 1, length(O.GIRIS_KODU) + 2) = O.GIRIS_KODU || '.t'
     ORDER BY O.BAGLANTIID DESC
     LIMIT 1
