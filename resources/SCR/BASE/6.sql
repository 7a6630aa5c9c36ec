/* II. Hospital Operations - Discharges of Other Types of Service */
-- Computed with chapter 5 by its processor; this script only shows the stored rows of the year.
SELECT * FROM Reports..tbDohDischargesSpecialtyOthers WHERE ReportingYear = '<YEAR>'
