/* II. Hospital Operations - Discharges by Type of Service */
-- Computed by the chapter 5 processor (Process Detailed); this script only shows the stored rows of the year.
SELECT * FROM Reports..tbDohDischargesSpecialty WHERE ReportingYear = '<YEAR>'
