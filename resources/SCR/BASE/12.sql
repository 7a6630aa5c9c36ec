/* II. Hospital Operations - Testing and Imaging */
-- Computed by the chapter 12 processor; this script only shows the stored rows of the year.
SELECT * FROM Reports..tbDohDischargesTesting WHERE ReportingYear = '<YEAR>'
