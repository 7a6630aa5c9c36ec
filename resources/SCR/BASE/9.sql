/* II. Hospital Operations - Outpatient Visits */
-- Computed by the chapter 9 processor; this script only shows the stored rows of the year.
SELECT * FROM Reports..tbDohDischargesOPV WHERE ReportingYear = '<YEAR>'
