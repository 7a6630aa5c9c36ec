/* II. Hospital Operations - Emergency Visits */
-- The year's emergency-room visits (Patient_Data..tboutpatient with an ER number, by visit date):
--   EmergencyVisits          all of them
--   EmergencyVisitsAdult     patients older than the pediatric age (configuration entry 5)
--   EmergencyVisitsPediatric patients up to the pediatric age; the age is counted as the chapter 9
--                            processor counts it (days from birth to the visit, plus one, divided
--                            by 365.25, rounded down); a patient without a valid birth date counts as 0
--   EvFromFacilityToAnother  patients sent from the emergency room to another facility (a
--                            referred-to entry)
--   EvToFacilityFromAnother  patients referred from another facility and admitted here: visits of
--                            the emergency-room classification ER to Inpatient (configuration entry
--                            13001) whose visit, or the admission with the same ER number, names a
--                            referring facility
SELECT COUNT(1) AS EmergencyVisits,
       ISNULL(SUM(CASE WHEN V.Age > <<<5>>> THEN 1 ELSE 0 END), 0) AS EmergencyVisitsAdult,
       ISNULL(SUM(CASE WHEN V.Age > <<<5>>> THEN 0 ELSE 1 END), 0) AS EmergencyVisitsPediatric,
       ISNULL(SUM(CASE WHEN V.ReferredOut <> '' THEN 1 ELSE 0 END), 0) AS EvFromFacilityToAnother,
       ISNULL(SUM(CASE WHEN V.ReferredIn <> '' AND V.Admitted = 1 THEN 1 ELSE 0 END), 0) AS EvToFacilityFromAnother
FROM (SELECT CASE WHEN ISDATE(CONVERT(VARCHAR(8), B.Birthdate, 112)) = 0 THEN 0
                  WHEN B.Birthdate < CONVERT(DATETIME, '19000102') THEN 0
                  ELSE FLOOR((DATEDIFF(dd, B.Birthdate, A.AdmDate) + 1) / 365.25) END AS Age,
             ISNULL(A.ReasonReferredTo, '') AS ReferredOut,
             CASE WHEN ISNULL(A.ReferredFrom, '') <> '' OR R.ERNum IS NOT NULL THEN 'Y' ELSE '' END AS ReferredIn,
             CASE WHEN <<<13001>>> THEN 1 ELSE 0 END AS Admitted
      FROM Patient_Data..tboutpatient A WITH (NOLOCK)
      LEFT JOIN Patient_Data..tbMaster B WITH (NOLOCK) ON A.HospNum = B.HospNum
      LEFT JOIN (SELECT P.ERNum FROM Patient_Data..tbPatient P WITH (NOLOCK)
                 WHERE P.ERNum <> '' AND P.ReferredFrom <> ''
                 GROUP BY P.ERNum) R ON R.ERNum = A.ERNum
      WHERE A.AdmDate >= '01/01/<YEAR>' AND A.AdmDate < DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>'))
        AND A.ERNum <> '') V
