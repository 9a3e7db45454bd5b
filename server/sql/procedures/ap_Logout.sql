-- ap_Logout: the client closes its session at exit. The session's row keeps the time of the first
-- logout; a second call, or an id without a session, changes nothing.
--
-- @param ID   the connection id the login returned (BAGLANTIID)

UPDATE TB_OTURUM
   SET CIKIS_ZAMANI = GETDATE()
 WHERE BAGLANTIID = :ID
   AND CIKIS_ZAMANI IS NULL;
