/* II. Hospital Operations - Number of Deliveries */
-- Computed with chapter 5 by its processor; this script only shows the stored rows of the year.
SELECT * FROM Reports..tbDohDischargesNumberDeliveries WHERE ReportingYear = '<YEAR>'
