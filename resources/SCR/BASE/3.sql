/* I. General Information - Bed Capacity */
-- Authorized and implementing beds from the hospital's DOH profile, and the bed occupancy rate of
-- the year: in-patient service days / (authorized beds x days of the year) x 100, two decimals.
-- In-patient service days, counted per patient: the days of the year at whose end the patient was
-- still admitted (from admission, or 1 January, up to discharge, or the end of the year), plus one
-- day for a patient admitted and discharged on the same day. Summed over all patients this is the
-- daily census (patients remaining at midnight + admitted and discharged the same day).
-- Without authorized beds the rate is 0.
SELECT TOP 1
    ISNULL(H.AuthorizedBeds, 0) AS Abc,
    ISNULL(H.ImplementingBeds, 0) AS ImplementingBeds,
    CASE WHEN ISNULL(H.AuthorizedBeds, 0) > 0 THEN
        ROUND(100.0 * (
            SELECT ISNULL(SUM(
                       DATEDIFF(dd,
                                CASE WHEN P.AdmDate < CONVERT(DATETIME, '01/01/<YEAR>')
                                     THEN CONVERT(DATETIME, '01/01/<YEAR>') ELSE P.AdmDate END,
                                CASE WHEN P.DcrDate IS NULL OR P.DcrDate >= DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>'))
                                     THEN DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>')) ELSE P.DcrDate END)
                       + CASE WHEN P.DcrDate IS NOT NULL AND DATEDIFF(dd, P.AdmDate, P.DcrDate) = 0 THEN 1 ELSE 0 END), 0)
            FROM Patient_Data..tbPatient P WITH (NOLOCK)
            WHERE P.AdmDate < DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>'))
              AND (P.DcrDate IS NULL OR (P.DcrDate >= CONVERT(DATETIME, '01/01/<YEAR>') AND P.DcrDate >= P.AdmDate))
        ) / (H.AuthorizedBeds * DATEDIFF(dd, CONVERT(DATETIME, '01/01/<YEAR>'), DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>')))), 2)
    ELSE 0 END AS Bor
FROM Patient_Data..tbDOH_HospitalInfo H WITH (NOLOCK)
