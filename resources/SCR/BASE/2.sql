/* I. General Information - Quality Management */
-- One row per quality-management recognition of the hospital's DOH profile (first row of
-- Patient_Data..tbDOH_HospitalInfo): ISO certification (type 1), international accreditation (2),
-- PhilHealth accreditation (3) and PCAHO (4). A type is listed when it is the type chosen on the
-- profile, when its check box is ticked, or (PhilHealth) when a participation level is chosen.
-- Description and certifying body belong to the chosen type. Validity dates are written mm/dd/yyyy;
-- an empty date or 01/01/1900 (no date) is written empty.
SELECT Q.QualityMgmtType,
       CASE WHEN Q.QualityMgmtType = Q.ChosenType THEN Q.QMDescription ELSE '' END AS Description,
       CASE WHEN Q.QualityMgmtType = Q.ChosenType THEN Q.QMCertifyingBody ELSE '' END AS CertifyingBody,
       CASE WHEN Q.QualityMgmtType = 3 THEN ISNULL(Q.PhilHealthCode, 0) ELSE 0 END AS PhilHealthAccreditation,
       CASE WHEN Q.FromDate IS NULL OR Q.FromDate < CONVERT(DATETIME, '19000102') THEN ''
            ELSE CONVERT(VARCHAR(10), Q.FromDate, 101) END AS ValidityFrom,
       CASE WHEN Q.ToDate IS NULL OR Q.ToDate < CONVERT(DATETIME, '19000102') THEN ''
            ELSE CONVERT(VARCHAR(10), Q.ToDate, 101) END AS ValidityTo
FROM (
    SELECT T.qmCode AS QualityMgmtType,
           H.ChosenType,
           H.PhilHealthCode,
           H.QMDescription,
           H.QMCertifyingBody,
           CASE T.qmCode WHEN 1 THEN H.QMValidityFrom
                         WHEN 2 THEN H.QMInternationalValidityFrom
                         WHEN 3 THEN H.QMPHICValidityFrom
                         ELSE H.QMPCAHOValidityFrom END AS FromDate,
           CASE T.qmCode WHEN 1 THEN H.QMValidityTo
                         WHEN 2 THEN H.QMInternationalValidityTo
                         WHEN 3 THEN H.QMPHICValidityTo
                         ELSE H.QMPCAHOValidityTo END AS ToDate,
           CASE T.qmCode WHEN 1 THEN H.QMISOCertified
                         WHEN 2 THEN H.QMInternationalAccreditation
                         WHEN 3 THEN CASE WHEN ISNULL(H.PhilHealthCode, 0) > 0 THEN 1 ELSE 0 END
                         ELSE H.QMPCAHO END AS Ticked
    FROM Patient_Data..tbDOH_QualityMgmtType T WITH (NOLOCK),
         (SELECT TOP 1
                 (SELECT MIN(L.qmCode) FROM Patient_Data..tbDOH_QualityMgmtType L
                   WHERE (SELECT COUNT(1) FROM Patient_Data..tbDOH_QualityMgmtType K WHERE K.qmCode <= L.qmCode) = I.QMQualityMgmtType) AS ChosenType,
                 (SELECT MIN(L.qmpCode) FROM Patient_Data..tbDOH_PhilHealthAccreditation L
                   WHERE (SELECT COUNT(1) FROM Patient_Data..tbDOH_PhilHealthAccreditation K WHERE K.qmpCode <= L.qmpCode) = I.QMPhilHealthAccreditation) AS PhilHealthCode,
                 ISNULL(I.QMDescription, '') AS QMDescription,
                 ISNULL(I.QMCertifyingBody, '') AS QMCertifyingBody,
                 ISNULL(I.QMISOCertified, 0) AS QMISOCertified,
                 ISNULL(I.QMInternationalAccreditation, 0) AS QMInternationalAccreditation,
                 ISNULL(I.QMPCAHO, 0) AS QMPCAHO,
                 I.QMValidityFrom, I.QMValidityTo,
                 I.QMInternationalValidityFrom, I.QMInternationalValidityTo,
                 I.QMPHICValidityFrom, I.QMPHICValidityTo,
                 I.QMPCAHOValidityFrom, I.QMPCAHOValidityTo
          FROM Patient_Data..tbDOH_HospitalInfo I WITH (NOLOCK)) H
    WHERE T.qmCode BETWEEN 1 AND 4
) Q
WHERE Q.QualityMgmtType = Q.ChosenType OR Q.Ticked = 1
ORDER BY Q.QualityMgmtType
