/* III. Hospital Operations - Minor Operations */
-- The ten most frequent minor operations of the year (Patient_Data..tbORMasterFile by operation
-- date); the categories that count as minor are configuration entry 18001. Ties are listed by
-- operation code.
SELECT TOP 10
    O.OperationCode,
    MAX(O.Operation) AS SurgicalOperation,
    COUNT(1) AS Number
FROM Patient_Data..tbORMasterFile O WITH (NOLOCK)
WHERE O.OperationDate >= '01/01/<YEAR>'
  AND O.OperationDate < DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>'))
  AND O.Category <<<18001>>>
GROUP BY O.OperationCode
ORDER BY COUNT(1) DESC, O.OperationCode
