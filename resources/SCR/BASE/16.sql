/* III. Hospital Operations - Healthcare-Associated Infections */
-- Healthcare-associated infections of the year from the infection surveillance records
-- (Patient_Data..tbInfectionSurveillance by record date): a record with an infection type is one
-- infection; device records carry the device days (VENTILATOR, CENTRAL LINE, URINARY CATHETER).
--   NumHai, NumDischarges, InfectionRate   infections, the year's discharges (Patient_Data..tbPatient
--                                          by discharge date), infections per 100 discharges
--   PatientNumVap, TotalVentilatorDays, ResultVap        VAP per 1000 ventilator days
--   PatientNumBsi, TotalNumCentralLine, ResultBsi        BSI per 1000 central-line days
--   PatientNumUti, TotalCatheterDays, ResultUti          UTI per 1000 urinary-catheter days
--   NumSsi, TotalProceduresDone, ResultSsi               SSI per 100 operations of the year
--                                                        (Patient_Data..tbORMasterFile)
-- Rates have two decimals and are 0 when their denominator is 0.
SELECT H.Infections AS NumHai,
       P.Discharges AS NumDischarges,
       CASE WHEN P.Discharges > 0 THEN ROUND(100.0 * H.Infections / P.Discharges, 2) ELSE 0 END AS InfectionRate,
       H.Vap AS PatientNumVap,
       H.VentilatorDays AS TotalVentilatorDays,
       CASE WHEN H.VentilatorDays > 0 THEN ROUND(1000.0 * H.Vap / H.VentilatorDays, 2) ELSE 0 END AS ResultVap,
       H.Bsi AS PatientNumBsi,
       H.CentralLineDays AS TotalNumCentralLine,
       CASE WHEN H.CentralLineDays > 0 THEN ROUND(1000.0 * H.Bsi / H.CentralLineDays, 2) ELSE 0 END AS ResultBsi,
       H.Uti AS PatientNumUti,
       H.CatheterDays AS TotalCatheterDays,
       CASE WHEN H.CatheterDays > 0 THEN ROUND(1000.0 * H.Uti / H.CatheterDays, 2) ELSE 0 END AS ResultUti,
       H.Ssi AS NumSsi,
       O.Operations AS TotalProceduresDone,
       CASE WHEN O.Operations > 0 THEN ROUND(100.0 * H.Ssi / O.Operations, 2) ELSE 0 END AS ResultSsi
FROM (SELECT ISNULL(SUM(CASE WHEN ISNULL(S.InfectionType, '') <> '' THEN 1 ELSE 0 END), 0) AS Infections,
             ISNULL(SUM(CASE WHEN S.InfectionType = 'VAP' THEN 1 ELSE 0 END), 0) AS Vap,
             ISNULL(SUM(CASE WHEN S.InfectionType = 'BSI' THEN 1 ELSE 0 END), 0) AS Bsi,
             ISNULL(SUM(CASE WHEN S.InfectionType = 'UTI' THEN 1 ELSE 0 END), 0) AS Uti,
             ISNULL(SUM(CASE WHEN S.InfectionType = 'SSI' THEN 1 ELSE 0 END), 0) AS Ssi,
             ISNULL(SUM(CASE WHEN S.DeviceType = 'VENTILATOR' THEN ISNULL(S.DeviceDays, 0) ELSE 0 END), 0) AS VentilatorDays,
             ISNULL(SUM(CASE WHEN S.DeviceType = 'CENTRAL LINE' THEN ISNULL(S.DeviceDays, 0) ELSE 0 END), 0) AS CentralLineDays,
             ISNULL(SUM(CASE WHEN S.DeviceType = 'URINARY CATHETER' THEN ISNULL(S.DeviceDays, 0) ELSE 0 END), 0) AS CatheterDays
      FROM Patient_Data..tbInfectionSurveillance S WITH (NOLOCK)
      WHERE S.TransDate >= '01/01/<YEAR>' AND S.TransDate < DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>'))) H,
     (SELECT COUNT(1) AS Discharges
      FROM Patient_Data..tbPatient A WITH (NOLOCK)
      WHERE A.DcrDate >= '01/01/<YEAR>' AND A.DcrDate < DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>'))) P,
     (SELECT COUNT(1) AS Operations
      FROM Patient_Data..tbORMasterFile R WITH (NOLOCK)
      WHERE R.OperationDate >= '01/01/<YEAR>' AND R.OperationDate < DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>'))) O
