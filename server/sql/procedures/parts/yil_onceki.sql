-- The previous calendar year.
YIL AS (SELECT datetime(GETDATE(), 'start of year', '-1 year') AS BAS,
               datetime(GETDATE(), 'start of year') AS SON)
