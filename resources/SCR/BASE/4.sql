/* II. Hospital Operations - Summary of Patients in the Hospital */
-- The eight measures of the built-in summary of patients, from Patient_Data..tbPatient:
--   TotalInPatients          patients discharged in the year
--   TotalNewborn             of these, those of the newborn service
--   TotalDischarges          of these, those whose result is not 4 (a NULL result counted)
--   TotalPad                 patients admitted in the year and discharged on the day of admission
--   TotalIbd                 days from admission to discharge (or to today) of the year's admissions
--   TotalInPatientTransFrom  discharged in the year, result not 4 and disposition 2
--   TotalInpatientTransTo    admitted in the year with a referred-to entry
--   TotalPatientsRemaining   admitted in the previous year, not discharged before 1 January
SELECT
    (SELECT COUNT(1) FROM Patient_Data..tbPatient A WITH (NOLOCK)
      WHERE A.DcrDate >= '01/01/<YEAR>' AND A.DcrDate < DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>'))) AS TotalInPatients,
    (SELECT COUNT(1) FROM Patient_Data..tbPatient A WITH (NOLOCK)
      WHERE A.DcrDate >= '01/01/<YEAR>' AND A.DcrDate < DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>'))
        AND A.ServiceID IN <<<2>>>) AS TotalNewborn,
    (SELECT COUNT(1) FROM Patient_Data..tbPatient A WITH (NOLOCK)
      WHERE A.DcrDate >= '01/01/<YEAR>' AND A.DcrDate < DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>'))
        AND (A.ResultID <> '4' OR A.ResultID IS NULL)) AS TotalDischarges,
    (SELECT COUNT(1) FROM Patient_Data..tbPatient A WITH (NOLOCK)
      WHERE A.AdmDate >= '01/01/<YEAR>' AND A.AdmDate < DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>'))
        AND DATEADD(dd, DATEDIFF(dd, 0, A.AdmDate), 0) = DATEADD(dd, DATEDIFF(dd, 0, A.DcrDate), 0)) AS TotalPad,
    (SELECT ISNULL(SUM(DATEDIFF(dd, A.AdmDate, ISNULL(A.DcrDate, GETDATE()))), 0) FROM Patient_Data..tbPatient A WITH (NOLOCK)
      WHERE A.AdmDate >= '01/01/<YEAR>' AND A.AdmDate < DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>'))) AS TotalIbd,
    (SELECT COUNT(1) FROM Patient_Data..tbPatient A WITH (NOLOCK)
      WHERE A.DcrDate >= '01/01/<YEAR>' AND A.DcrDate < DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>'))
        AND A.ResultID <> '4' AND A.DispositionID = '2') AS TotalInPatientTransFrom,
    (SELECT COUNT(1) FROM Patient_Data..tbPatient A WITH (NOLOCK)
      WHERE A.ReferredTo <> ''
        AND A.AdmDate >= '01/01/<YEAR>' AND A.AdmDate < DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>'))) AS TotalInpatientTransTo,
    (SELECT COUNT(1) FROM Patient_Data..tbPatient A WITH (NOLOCK)
      WHERE A.AdmDate >= DATEADD(yy, -1, CONVERT(DATETIME, '01/01/<YEAR>')) AND A.AdmDate < '01/01/<YEAR>'
        AND (A.DcrDate IS NULL OR A.DcrDate >= '01/01/<YEAR>')) AS TotalPatientsRemaining
