/* II. Hospital Operations - Ten Leading Causes of Morbidity */
-- The ten most frequent principal diagnoses (diagnosis type P; the lowest code when there are
-- several) of the year's discharges (Patient_Data..tbPatient by discharge date), deaths included,
-- by sex and age group.
-- The age is the age in completed years on the day of admission, from Patient_Data..tbMaster
-- (0 without a valid birth date); the sex is M or F (a patient without either is not counted).
--   ICD10Desc      the description of the code (Build_File..tbIcdDiagMain)
--   M.../F...      patients by sex and age group
--   MSubtotal, FSubtotal, GrandTotal   the totals
--   ICD10Code      the diagnosis code
--   ICD10Category  the description of the code's three-character category
-- Equal totals are listed by code.
SELECT TOP 10
       ISNULL((SELECT TOP 1 I.Description FROM Build_File..tbIcdDiagMain I WITH (NOLOCK)
                WHERE I.Code = V.Code), '') AS ICD10Desc,
       SUM(CASE WHEN V.Sex = 'M' AND V.Age < 1 THEN 1 ELSE 0 END) AS MUnder1,
       SUM(CASE WHEN V.Sex = 'F' AND V.Age < 1 THEN 1 ELSE 0 END) AS FUnder1,
       SUM(CASE WHEN V.Sex = 'M' AND V.Age BETWEEN 1 AND 4 THEN 1 ELSE 0 END) AS M1To4,
       SUM(CASE WHEN V.Sex = 'F' AND V.Age BETWEEN 1 AND 4 THEN 1 ELSE 0 END) AS F1To4,
       SUM(CASE WHEN V.Sex = 'M' AND V.Age BETWEEN 5 AND 9 THEN 1 ELSE 0 END) AS M5To9,
       SUM(CASE WHEN V.Sex = 'F' AND V.Age BETWEEN 5 AND 9 THEN 1 ELSE 0 END) AS F5To9,
       SUM(CASE WHEN V.Sex = 'M' AND V.Age BETWEEN 10 AND 14 THEN 1 ELSE 0 END) AS M10To14,
       SUM(CASE WHEN V.Sex = 'F' AND V.Age BETWEEN 10 AND 14 THEN 1 ELSE 0 END) AS F10To14,
       SUM(CASE WHEN V.Sex = 'M' AND V.Age BETWEEN 15 AND 19 THEN 1 ELSE 0 END) AS M15To19,
       SUM(CASE WHEN V.Sex = 'F' AND V.Age BETWEEN 15 AND 19 THEN 1 ELSE 0 END) AS F15To19,
       SUM(CASE WHEN V.Sex = 'M' AND V.Age BETWEEN 20 AND 24 THEN 1 ELSE 0 END) AS M20To24,
       SUM(CASE WHEN V.Sex = 'F' AND V.Age BETWEEN 20 AND 24 THEN 1 ELSE 0 END) AS F20To24,
       SUM(CASE WHEN V.Sex = 'M' AND V.Age BETWEEN 25 AND 29 THEN 1 ELSE 0 END) AS M25To29,
       SUM(CASE WHEN V.Sex = 'F' AND V.Age BETWEEN 25 AND 29 THEN 1 ELSE 0 END) AS F25To29,
       SUM(CASE WHEN V.Sex = 'M' AND V.Age BETWEEN 30 AND 34 THEN 1 ELSE 0 END) AS M30To34,
       SUM(CASE WHEN V.Sex = 'F' AND V.Age BETWEEN 30 AND 34 THEN 1 ELSE 0 END) AS F30To34,
       SUM(CASE WHEN V.Sex = 'M' AND V.Age BETWEEN 35 AND 39 THEN 1 ELSE 0 END) AS M35To39,
       SUM(CASE WHEN V.Sex = 'F' AND V.Age BETWEEN 35 AND 39 THEN 1 ELSE 0 END) AS F35To39,
       SUM(CASE WHEN V.Sex = 'M' AND V.Age BETWEEN 40 AND 44 THEN 1 ELSE 0 END) AS M40To44,
       SUM(CASE WHEN V.Sex = 'F' AND V.Age BETWEEN 40 AND 44 THEN 1 ELSE 0 END) AS F40To44,
       SUM(CASE WHEN V.Sex = 'M' AND V.Age BETWEEN 45 AND 49 THEN 1 ELSE 0 END) AS M45To49,
       SUM(CASE WHEN V.Sex = 'F' AND V.Age BETWEEN 45 AND 49 THEN 1 ELSE 0 END) AS F45To49,
       SUM(CASE WHEN V.Sex = 'M' AND V.Age BETWEEN 50 AND 54 THEN 1 ELSE 0 END) AS M50To54,
       SUM(CASE WHEN V.Sex = 'F' AND V.Age BETWEEN 50 AND 54 THEN 1 ELSE 0 END) AS F50To54,
       SUM(CASE WHEN V.Sex = 'M' AND V.Age BETWEEN 55 AND 59 THEN 1 ELSE 0 END) AS M55To59,
       SUM(CASE WHEN V.Sex = 'F' AND V.Age BETWEEN 55 AND 59 THEN 1 ELSE 0 END) AS F55To59,
       SUM(CASE WHEN V.Sex = 'M' AND V.Age BETWEEN 60 AND 64 THEN 1 ELSE 0 END) AS M60To64,
       SUM(CASE WHEN V.Sex = 'F' AND V.Age BETWEEN 60 AND 64 THEN 1 ELSE 0 END) AS F60To64,
       SUM(CASE WHEN V.Sex = 'M' AND V.Age BETWEEN 65 AND 69 THEN 1 ELSE 0 END) AS M65To69,
       SUM(CASE WHEN V.Sex = 'F' AND V.Age BETWEEN 65 AND 69 THEN 1 ELSE 0 END) AS F65To69,
       SUM(CASE WHEN V.Sex = 'M' AND V.Age >= 70 THEN 1 ELSE 0 END) AS M70Over,
       SUM(CASE WHEN V.Sex = 'F' AND V.Age >= 70 THEN 1 ELSE 0 END) AS F70Over,
       SUM(CASE WHEN V.Sex = 'M' THEN 1 ELSE 0 END) AS MSubtotal,
       SUM(CASE WHEN V.Sex = 'F' THEN 1 ELSE 0 END) AS FSubtotal,
       SUM(CASE WHEN V.Sex IN ('M', 'F') THEN 1 ELSE 0 END) AS GrandTotal,
       V.Code AS ICD10Code,
       ISNULL((SELECT TOP 1 I.Description FROM Build_File..tbIcdDiagMain I WITH (NOLOCK)
                WHERE I.Code = LEFT(V.Code, 3)), '') AS ICD10Category
FROM (SELECT (SELECT MIN(D.DiagnosisID) FROM Patient_Data..tbpatientDiagnosis D WITH (NOLOCK)
               WHERE D.IDNum = A.IDNum AND D.DiagnosisType = 'P') AS Code,
             M.Sex,
             CASE WHEN ISDATE(CONVERT(VARCHAR(8), M.Birthdate, 112)) = 0 THEN 0
                  WHEN M.Birthdate < CONVERT(DATETIME, '19000102') OR M.Birthdate > A.AdmDate THEN 0
                  ELSE DATEDIFF(yy, M.Birthdate, A.AdmDate)
                       - CASE WHEN DATEADD(yy, DATEDIFF(yy, M.Birthdate, A.AdmDate), M.Birthdate) > A.AdmDate THEN 1 ELSE 0 END
             END AS Age
      FROM Patient_Data..tbPatient A WITH (NOLOCK)
      LEFT JOIN Patient_Data..tbMaster M WITH (NOLOCK) ON A.HospNum = M.HospNum
      WHERE A.DcrDate >= '01/01/<YEAR>' AND A.DcrDate < DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>'))) V
WHERE V.Code <> ''
GROUP BY V.Code
ORDER BY SUM(CASE WHEN V.Sex IN ('M', 'F') THEN 1 ELSE 0 END) DESC, V.Code
