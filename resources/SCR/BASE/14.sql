/* III. Hospital Operations - Deaths */
-- Deaths of the year. In-patient deaths are the year's discharges (Patient_Data..tbPatient by
-- discharge date) with result 4, less those dead on arrival; the kind of death comes from the
-- death-type columns of configuration entries 14001 (neonatal), 14002 (infant), 14003 (maternal),
-- 14004 (dead on arrival) and 14011 (newborn service).
--   TotalDeaths           in-patient deaths
--   TotalDeaths48Down     of these, deaths less than two calendar days after admission (the rule of
--                         the discharges by type of service)
--   TotalDeaths48Up       the others
--   TotalErDeaths         emergency-room visits of the year (ER number) that died there (status D),
--                         dead on arrival excepted
--   TotalDoa              dead on arrival: emergency-room visits and discharges of that death type
--   TotalStillBirths      discharges with a stillbirth outcome of delivery (Z37.1, Z37.3, Z37.4,
--                         Z37.6, Z37.7)
--   TotalNeonatalDeaths, TotalMaternalDeaths, TotalDeathsNewborn   in-patient deaths of each kind
--   TotalDischargeDeaths  discharges including deaths (dead on arrival excepted)
--   GrossDeathRate        TotalDeaths / TotalDischargeDeaths x 100
--   NdrNumerator          TotalDeaths - TotalDeaths48Down
--   NdrDenominator        TotalDischargeDeaths - TotalDeaths48Down
--   NetDeathRate          NdrNumerator / NdrDenominator x 100
-- Rates have two decimals and are 0 when their denominator is 0.
SELECT D.Deaths AS TotalDeaths,
       D.DeathsBelow48 AS TotalDeaths48Down,
       D.Deaths - D.DeathsBelow48 AS TotalDeaths48Up,
       E.ErDeaths AS TotalErDeaths,
       E.Doa + D.Doa AS TotalDoa,
       S.StillBirths AS TotalStillBirths,
       D.Neonatal AS TotalNeonatalDeaths,
       D.Maternal AS TotalMaternalDeaths,
       D.Newborn AS TotalDeathsNewborn,
       D.Discharges AS TotalDischargeDeaths,
       CASE WHEN D.Discharges > 0 THEN ROUND(100.0 * D.Deaths / D.Discharges, 2) ELSE 0 END AS GrossDeathRate,
       D.Deaths - D.DeathsBelow48 AS NdrNumerator,
       D.Discharges - D.DeathsBelow48 AS NdrDenominator,
       CASE WHEN D.Discharges - D.DeathsBelow48 > 0
            THEN ROUND(100.0 * (D.Deaths - D.DeathsBelow48) / (D.Discharges - D.DeathsBelow48), 2)
            ELSE 0 END AS NetDeathRate
FROM (SELECT ISNULL(SUM(CASE WHEN P.[DOA] = 0 THEN 1 ELSE 0 END), 0) AS Discharges,
             ISNULL(SUM(CASE WHEN P.Died = 1 AND P.[DOA] = 0 THEN 1 ELSE 0 END), 0) AS Deaths,
             ISNULL(SUM(CASE WHEN P.Died = 1 AND P.[DOA] = 0 AND P.DaysIn < 2 THEN 1 ELSE 0 END), 0) AS DeathsBelow48,
             ISNULL(SUM(CASE WHEN P.Died = 1 AND P.[DOA] = 0 THEN P.[Neonatal Death] ELSE 0 END), 0) AS Neonatal,
             ISNULL(SUM(CASE WHEN P.Died = 1 AND P.[DOA] = 0 THEN P.[Maternal Death] ELSE 0 END), 0) AS Maternal,
             ISNULL(SUM(CASE WHEN P.Died = 1 AND P.[DOA] = 0 THEN P.[NewBornDeaths] ELSE 0 END), 0) AS Newborn,
             ISNULL(SUM(CASE WHEN P.Died = 1 THEN P.[DOA] ELSE 0 END), 0) AS Doa
      FROM (SELECT CASE WHEN ResultID = '4' THEN 1 ELSE 0 END AS Died,
                   DATEDIFF(dd, AdmDate, DcrDate) AS DaysIn,
                   <<<14001>>>
                   <<<14002>>>
                   <<<14003>>>
                   <<<14004>>>
                   <<<14011>>>
            FROM Patient_Data..tbPatient WITH (NOLOCK)
            WHERE DcrDate >= '01/01/<YEAR>' AND DcrDate < DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>'))) P) D,
     (SELECT ISNULL(SUM(CASE WHEN V.OPDStatus = 'D' AND V.[DOA] = 0 THEN 1 ELSE 0 END), 0) AS ErDeaths,
             ISNULL(SUM(V.[DOA]), 0) AS Doa
      FROM (SELECT OPDStatus,
                   <<<14004>>>
                   ERNum
            FROM Patient_Data..tboutpatient WITH (NOLOCK)
            WHERE AdmDate >= '01/01/<YEAR>' AND AdmDate < DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>'))
              AND ERNum <> '') V) E,
     (SELECT COUNT(1) AS StillBirths
      FROM Patient_Data..tbPatient A WITH (NOLOCK)
      WHERE A.DcrDate >= '01/01/<YEAR>' AND A.DcrDate < DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>'))
        AND EXISTS (SELECT 1 FROM Patient_Data..tbpatientDiagnosis C WITH (NOLOCK)
                     WHERE C.IDNum = A.IDNum AND C.DiagnosisID IN ('Z37.1', 'Z37.3', 'Z37.4', 'Z37.6', 'Z37.7'))) S
