-- KORVAL VELMAR: the monthly section tables of the Patient_Data database.
-- Each holds the summarized data of one section of the monthly DOH form for a date range:
-- StartDate and EndDate (the range's first and last day, midnight) are the key, and each
-- run of the section's upload procedure replaces the rows of its range in one transaction.
-- Run once on the hospital's SQL Server: tables that exist already are left as they are.
-- Generated from the program's schema; do not edit by hand.

IF OBJECT_ID('Patient_Data.dbo.tbDOHMonthlySummaryOfPatients', 'U') IS NULL
BEGIN
CREATE TABLE Patient_Data.[dbo].[tbDOHMonthlySummaryOfPatients](
    [StartDate] [datetime] NULL,
    [EndDate] [datetime] NULL,
    [TotalInPatients] [int] NULL,
    [TotalNewborn] [int] NULL,
    [TotalDischarges] [int] NULL,
    [TotalPad] [int] NULL,
    [TotalIbd] [int] NULL,
    [TotalInPatientTransFrom] [int] NULL,
    [TotalInpatientTransTo] [int] NULL,
    [TotalPatientsRemaining] [int] NULL
) ON [PRIMARY]
CREATE NONCLUSTERED INDEX [ix_tbDOHMonthlySummaryOfPatients_Range] ON Patient_Data.[dbo].[tbDOHMonthlySummaryOfPatients] ([StartDate], [EndDate])
END
GO

IF OBJECT_ID('Patient_Data.dbo.tbDOHMonthlyDischarges', 'U') IS NULL
BEGIN
CREATE TABLE Patient_Data.[dbo].[tbDOHMonthlyDischarges](
    [StartDate] [datetime] NULL,
    [EndDate] [datetime] NULL,
    [TypeOfService] [varchar](10) NULL,
    [NoPatients] [int] NULL,
    [TotalLengthStay] [int] NULL,
    [NpPay] [int] NULL,
    [NPHServiceCharity] [int] NULL,
    [NPHTotal] [int] NULL,
    [PHPay] [int] NULL,
    [PHService] [int] NULL,
    [PHTotal] [int] NULL,
    [HMO] [int] NULL,
    [OWWA] [int] NULL,
    [RecoveredImproved] [int] NULL,
    [Transferred] [int] NULL,
    [HAMA] [int] NULL,
    [Absconded] [int] NULL,
    [UnImproved] [int] NULL,
    [DeathsBelow48] [int] NULL,
    [DeathsOver48] [int] NULL,
    [TotalDeaths] [int] NULL,
    [TotalDischarges] [int] NULL
) ON [PRIMARY]
CREATE NONCLUSTERED INDEX [ix_tbDOHMonthlyDischarges_Range] ON Patient_Data.[dbo].[tbDOHMonthlyDischarges] ([StartDate], [EndDate])
END
GO

IF OBJECT_ID('Patient_Data.dbo.tbDOHMonthlyLengthOfStay', 'U') IS NULL
BEGIN
CREATE TABLE Patient_Data.[dbo].[tbDOHMonthlyLengthOfStay](
    [StartDate] [datetime] NULL,
    [EndDate] [datetime] NULL,
    [TypeOfService] [varchar](10) NULL,
    [TotalDischarges] [int] NULL,
    [TotalLengthStay] [int] NULL,
    [ALOS] [decimal](18, 2) NULL
) ON [PRIMARY]
CREATE NONCLUSTERED INDEX [ix_tbDOHMonthlyLengthOfStay_Range] ON Patient_Data.[dbo].[tbDOHMonthlyLengthOfStay] ([StartDate], [EndDate])
END
GO

IF OBJECT_ID('Patient_Data.dbo.tbDOHMonthlyDeliveriesAndVisits', 'U') IS NULL
BEGIN
CREATE TABLE Patient_Data.[dbo].[tbDOHMonthlyDeliveriesAndVisits](
    [StartDate] [datetime] NULL,
    [EndDate] [datetime] NULL,
    [TotalIfDelivery] [int] NULL,
    [TotalLbvDelivery] [int] NULL,
    [TotalLbcDelivery] [int] NULL,
    [TotalOtherDelivery] [int] NULL,
    [NewPatient] [int] NULL,
    [Revisit] [int] NULL,
    [Adult] [int] NULL,
    [Pediatric] [int] NULL,
    [AdultGeneralMedicine] [int] NULL,
    [SpecialtyNonSurgical] [int] NULL,
    [Surgical] [int] NULL,
    [Antenatal] [int] NULL,
    [PostNatal] [int] NULL
) ON [PRIMARY]
CREATE NONCLUSTERED INDEX [ix_tbDOHMonthlyDeliveriesAndVisits_Range] ON Patient_Data.[dbo].[tbDOHMonthlyDeliveriesAndVisits] ([StartDate], [EndDate])
END
GO

IF OBJECT_ID('Patient_Data.dbo.tbDOHMonthlyTesting', 'U') IS NULL
BEGIN
CREATE TABLE Patient_Data.[dbo].[tbDOHMonthlyTesting](
    [StartDate] [datetime] NULL,
    [EndDate] [datetime] NULL,
    [TestingGroup] [int] NULL,
    [Testing] [int] NULL,
    [Number] [int] NULL
) ON [PRIMARY]
CREATE NONCLUSTERED INDEX [ix_tbDOHMonthlyTesting_Range] ON Patient_Data.[dbo].[tbDOHMonthlyTesting] ([StartDate], [EndDate])
END
GO

IF OBJECT_ID('Patient_Data.dbo.tbDOHMonthlyDeaths', 'U') IS NULL
BEGIN
CREATE TABLE Patient_Data.[dbo].[tbDOHMonthlyDeaths](
    [StartDate] [datetime] NULL,
    [EndDate] [datetime] NULL,
    [TypeOfService] [varchar](10) NULL,
    [DeathsBelow48] [int] NULL,
    [DeathsOver48] [int] NULL,
    [TotalDeaths] [int] NULL
) ON [PRIMARY]
CREATE NONCLUSTERED INDEX [ix_tbDOHMonthlyDeaths_Range] ON Patient_Data.[dbo].[tbDOHMonthlyDeaths] ([StartDate], [EndDate])
END
GO
