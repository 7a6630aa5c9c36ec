/* III. Hospital Operations - Major Operations */
-- The ten most frequent major operations of the year (Patient_Data..tbORMasterFile by operation
-- date); the categories that count as major are configuration entry 17001. Ties are listed by
-- operation code.
SELECT TOP 10
    O.OperationCode,
    MAX(O.Operation) AS SurgicalOperation,
    COUNT(1) AS Number
FROM (SELECT tbORMasterFile.OperationCode, tbORMasterFile.Operation
      FROM Patient_Data..tbORMasterFile WITH (NOLOCK)
      WHERE tbORMasterFile.OperationDate >= '01/01/<YEAR>'
        AND tbORMasterFile.OperationDate < DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>'))
        AND <<<17001>>>) O
GROUP BY O.OperationCode
ORDER BY COUNT(1) DESC, O.OperationCode
