/* IV. Expenses */
-- The year's expenses from the general ledger (Accounting_RUR..tbGLTransaction by transaction
-- date), summed by the GL group of each account (Accounting_RUR..tbGLAccount). The groups of each
-- line are configuration entries 21001 to 21008:
--   21001 salaries and wages, 21002 employee benefits, 21003 medicines, 21004 medical supplies,
--   21005 utilities, 21006 non-medical services, 21007 infrastructure, 21008 equipment.
-- Non-medical services are what 21006 takes, less the groups of every other line, so that no
-- amount is counted twice in the totals. Allowances have no group: 0.
-- TotalPs = salaries + benefits + allowances; TotalMooe = medicines + supplies + utilities +
-- non-medical services; TotalCo = infrastructure + equipment; GrandTotal = the three totals.
SELECT E.SalariesWages,
       E.EmployeeBenefits,
       0 AS Allowances,
       ROUND(E.SalariesWages + E.EmployeeBenefits, 2) AS TotalPs,
       E.TotalAmountMedicine,
       E.TotalAmountMedicalSupplies,
       E.TotalAmountUtilities,
       E.TotalAmountNonMedicalService,
       ROUND(E.TotalAmountMedicine + E.TotalAmountMedicalSupplies + E.TotalAmountUtilities + E.TotalAmountNonMedicalService, 2) AS TotalMooe,
       E.AmountInfrastructure,
       E.AmountEquipment,
       ROUND(E.AmountInfrastructure + E.AmountEquipment, 2) AS TotalCo,
       ROUND(E.SalariesWages + E.EmployeeBenefits
         + E.TotalAmountMedicine + E.TotalAmountMedicalSupplies + E.TotalAmountUtilities + E.TotalAmountNonMedicalService
         + E.AmountInfrastructure + E.AmountEquipment, 2) AS GrandTotal
FROM (
    SELECT ROUND(ISNULL(SUM(CASE WHEN G.GLGroup <<<21001>>> THEN T.Amount ELSE 0 END), 0), 2) AS SalariesWages,
           ROUND(ISNULL(SUM(CASE WHEN G.GLGroup <<<21002>>> THEN T.Amount ELSE 0 END), 0), 2) AS EmployeeBenefits,
           ROUND(ISNULL(SUM(CASE WHEN G.GLGroup <<<21003>>> THEN T.Amount ELSE 0 END), 0), 2) AS TotalAmountMedicine,
           ROUND(ISNULL(SUM(CASE WHEN G.GLGroup <<<21004>>> THEN T.Amount ELSE 0 END), 0), 2) AS TotalAmountMedicalSupplies,
           ROUND(ISNULL(SUM(CASE WHEN G.GLGroup <<<21005>>> THEN T.Amount ELSE 0 END), 0), 2) AS TotalAmountUtilities,
           ROUND(ISNULL(SUM(CASE WHEN G.GLGroup <<<21006>>>
                            AND NOT (G.GLGroup <<<21001>>>) AND NOT (G.GLGroup <<<21002>>>)
                            AND NOT (G.GLGroup <<<21003>>>) AND NOT (G.GLGroup <<<21004>>>)
                            AND NOT (G.GLGroup <<<21005>>>) AND NOT (G.GLGroup <<<21007>>>)
                            AND NOT (G.GLGroup <<<21008>>>)
                           THEN T.Amount ELSE 0 END), 0), 2) AS TotalAmountNonMedicalService,
           ROUND(ISNULL(SUM(CASE WHEN G.GLGroup <<<21007>>> THEN T.Amount ELSE 0 END), 0), 2) AS AmountInfrastructure,
           ROUND(ISNULL(SUM(CASE WHEN G.GLGroup <<<21008>>> THEN T.Amount ELSE 0 END), 0), 2) AS AmountEquipment
    FROM Accounting_RUR..tbGLTransaction T WITH (NOLOCK)
    INNER JOIN Accounting_RUR..tbGLAccount G WITH (NOLOCK) ON G.AccountCode = T.AccountCode
    WHERE T.TransDate >= '01/01/<YEAR>' AND T.TransDate < DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>'))
) E
