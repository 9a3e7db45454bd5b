-- The current year: from its first day on (movements dated later stay in it).
YIL AS (SELECT datetime(GETDATE(), 'start of year') AS BAS, '9999-12-31 23:59:59' AS SON)
