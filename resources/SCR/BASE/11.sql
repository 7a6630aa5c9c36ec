/* II. Hospital Operations - Ten Leading Emergency Room Consultations */
-- The ten most frequent diagnoses of the year's emergency-room visits (Patient_Data..tboutpatient
-- with an ER number, by visit date); the diagnosis of a visit is DiagnosisID1 of its first history
-- row, when it is not empty.
--   ERConsultations  the number of ER visits with that diagnosis
--   Number           its place, from 0, by number of visits (most first; equal numbers by code)
--   ICD10Code        the diagnosis code
--   ICD10Category    the description of the code's three-character category (Build_File..tbIcdDiagMain)
SELECT TOP 10
       C.Consultations AS ERConsultations,
       COUNT(K.Code) AS Number,
       C.Code AS ICD10Code,
       ISNULL((SELECT TOP 1 I.Description FROM Build_File..tbIcdDiagMain I WITH (NOLOCK)
                WHERE I.Code = LEFT(C.Code, 3)), '') AS ICD10Category
FROM (SELECT V.Diagnosis AS Code, COUNT(1) AS Consultations
      FROM (SELECT (SELECT TOP 1 H.DiagnosisID1 FROM Patient_Data..tbOutPatientHistory H WITH (NOLOCK)
                     WHERE H.IDNum = A.IDNum) AS Diagnosis
            FROM Patient_Data..tboutpatient A WITH (NOLOCK)
            WHERE A.AdmDate >= '01/01/<YEAR>' AND A.AdmDate < DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>'))
              AND A.ERNum <> '') V
      WHERE V.Diagnosis <> ''
      GROUP BY V.Diagnosis) C
LEFT JOIN (SELECT V.Diagnosis AS Code, COUNT(1) AS Consultations
           FROM (SELECT (SELECT TOP 1 H.DiagnosisID1 FROM Patient_Data..tbOutPatientHistory H WITH (NOLOCK)
                          WHERE H.IDNum = A.IDNum) AS Diagnosis
                 FROM Patient_Data..tboutpatient A WITH (NOLOCK)
                 WHERE A.AdmDate >= '01/01/<YEAR>' AND A.AdmDate < DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>'))
                   AND A.ERNum <> '') V
           WHERE V.Diagnosis <> ''
           GROUP BY V.Diagnosis) K
       ON K.Consultations > C.Consultations OR (K.Consultations = C.Consultations AND K.Code < C.Code)
GROUP BY C.Code, C.Consultations
ORDER BY C.Consultations DESC, C.Code
