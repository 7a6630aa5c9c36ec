/* II. Hospital Operations - Outpatient Consultations by Diagnosis */
-- The out-patient diagnoses of the year ranked by number of consultations, as the chapter 9
-- processor ranks them (Process ALL runs this script right after it, on the same table):
-- the year's visits (Patient_Data..tboutpatient by visit date) whose patient has a master record
-- and whose status is not R (a visit without status is not counted); the diagnosis of a visit is
-- DiagnosisID1 of the first history row of the visit, when it is not empty. One row per distinct
-- diagnosis, every diagnosis listed:
--   OPDConsultations  the number of visits with that diagnosis
--   Number            its place, from 0, by number of visits (most first; equal numbers by code)
--   ICD10Code         the diagnosis code
--   ICD10Category     the description of the code's three-character category (Build_File..tbIcdDiagMain)
SELECT C.Consultations AS OPDConsultations,
       COUNT(K.Code) AS Number,
       C.Code AS ICD10Code,
       ISNULL((SELECT TOP 1 I.Description FROM Build_File..tbIcdDiagMain I WITH (NOLOCK)
                WHERE I.Code = LEFT(C.Code, 3)), '') AS ICD10Category
FROM (SELECT V.Diagnosis AS Code, COUNT(1) AS Consultations
      FROM (SELECT (SELECT TOP 1 H.DiagnosisID1 FROM Patient_Data..tbOutPatientHistory H WITH (NOLOCK)
                     WHERE H.IDNum = A.IDNum) AS Diagnosis
            FROM Patient_Data..tboutpatient A WITH (NOLOCK)
            INNER JOIN Patient_Data..tbMaster B WITH (NOLOCK) ON A.HospNum = B.HospNum
            WHERE A.AdmDate >= '01/01/<YEAR>' AND A.AdmDate < DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>'))
              AND A.PatientStatus NOT IN ('R')
              AND B.HospNum <> '') V
      WHERE V.Diagnosis <> ''
      GROUP BY V.Diagnosis) C
LEFT JOIN (SELECT V.Diagnosis AS Code, COUNT(1) AS Consultations
           FROM (SELECT (SELECT TOP 1 H.DiagnosisID1 FROM Patient_Data..tbOutPatientHistory H WITH (NOLOCK)
                          WHERE H.IDNum = A.IDNum) AS Diagnosis
                 FROM Patient_Data..tboutpatient A WITH (NOLOCK)
                 INNER JOIN Patient_Data..tbMaster B WITH (NOLOCK) ON A.HospNum = B.HospNum
                 WHERE A.AdmDate >= '01/01/<YEAR>' AND A.AdmDate < DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>'))
                   AND A.PatientStatus NOT IN ('R')
                   AND B.HospNum <> '') V
           WHERE V.Diagnosis <> ''
           GROUP BY V.Diagnosis) K
       ON K.Consultations > C.Consultations OR (K.Consultations = C.Consultations AND K.Code < C.Code)
GROUP BY C.Code, C.Consultations
ORDER BY C.Consultations DESC, C.Code
