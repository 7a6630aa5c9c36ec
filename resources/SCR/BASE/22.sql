/* IV. Revenues */
-- The year's revenues from billing: every charge of the year (Billing..tbBillDetail B, by
-- transaction date) counted by the class of its bill (Billing..tbBillMaster A). The classes of each
-- source are configuration entries:
--   22001 PhilHealth, 22002 private (paying) patients, 22004 DOH, 22005 local government,
--   22006 private organizations (donations), 22007 donors;
--   other sources: the exempt classes of 22003 that no entry 22004 to 22007 takes, for the revenue
--   codes of 22011.
-- Reimbursements have no entry: 0. GrandTotal adds up the eight sources.
SELECT R.AmountFromDoh,
       R.AmountFromLgu,
       R.AmountFromDonor,
       R.AmountFromPrivateOrg,
       R.AmountFromPhilhealth,
       R.AmountFromPatient,
       0 AS AmountFromReimbursement,
       R.AmountFromOtherSources,
       ROUND(R.AmountFromDoh + R.AmountFromLgu + R.AmountFromDonor + R.AmountFromPrivateOrg
         + R.AmountFromPhilhealth + R.AmountFromPatient + R.AmountFromOtherSources, 2) AS GrandTotal
FROM (
    SELECT ROUND(ISNULL(SUM(CASE WHEN <<<22004>>> THEN B.Amount ELSE 0 END), 0), 2) AS AmountFromDoh,
           ROUND(ISNULL(SUM(CASE WHEN <<<22005>>> THEN B.Amount ELSE 0 END), 0), 2) AS AmountFromLgu,
           ROUND(ISNULL(SUM(CASE WHEN <<<22007>>> THEN B.Amount ELSE 0 END), 0), 2) AS AmountFromDonor,
           ROUND(ISNULL(SUM(CASE WHEN <<<22006>>> THEN B.Amount ELSE 0 END), 0), 2) AS AmountFromPrivateOrg,
           ROUND(ISNULL(SUM(CASE WHEN <<<22001>>> THEN B.Amount ELSE 0 END), 0), 2) AS AmountFromPhilhealth,
           ROUND(ISNULL(SUM(CASE WHEN <<<22002>>> THEN B.Amount ELSE 0 END), 0), 2) AS AmountFromPatient,
           ROUND(ISNULL(SUM(CASE WHEN (<<<22003>>>) AND (<<<22011>>>)
                            AND NOT (<<<22004>>>) AND NOT (<<<22005>>>)
                            AND NOT (<<<22006>>>) AND NOT (<<<22007>>>)
                           THEN B.Amount ELSE 0 END), 0), 2) AS AmountFromOtherSources
    FROM Billing..tbBillDetail B WITH (NOLOCK)
    INNER JOIN Billing..tbBillMaster A WITH (NOLOCK) ON A.BillNum = B.BillNum
    WHERE B.TransDate >= '01/01/<YEAR>' AND B.TransDate < DATEADD(yy, 1, CONVERT(DATETIME, '01/01/<YEAR>'))
) R
