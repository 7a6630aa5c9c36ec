-- KORVAL VELMAR: the tables of the Reports database.
-- One annual table per chapter of the DOH annual hospital statistical report, keyed by
-- ReportingYear, with the facility code in hfhudcode; and the configuration table.
-- Run once on the hospital's SQL Server: tables that exist already are left as they are.
-- Generated from the program's schema; do not edit by hand.

-- Chapter 1
IF OBJECT_ID('Reports.dbo.tbDohGeneralClassification', 'U') IS NULL
CREATE TABLE Reports.[dbo].[tbDohGeneralClassification](
    [hfhudcode] [varchar](50) NULL,
    [ServiceCapability] [int] NULL,
    [General] [int] NULL,
    [Specialty] [int] NULL,
    [SpecialtySpecify] [varchar](250) NULL,
    [TraumaCapability] [int] NULL,
    [NatureOfOwnership] [int] NULL,
    [Government] [int] NULL,
    [National] [int] NULL,
    [Local] [int] NULL,
    [Private] [int] NULL,
    [ReportingYear] [varchar](4) NULL,
    [OwnershipOthers] [varchar](250) NULL
) ON [PRIMARY]
GO

-- Chapter 2
IF OBJECT_ID('Reports.dbo.tbDohQualityManagement', 'U') IS NULL
CREATE TABLE Reports.[dbo].[tbDohQualityManagement](
    [hfhudcode] [varchar](50) NULL,
    [QualityMgmtType] [int] NULL,
    [Description] [varchar](250) NULL,
    [CertifyingBody] [varchar](250) NULL,
    [PhilHealthAccreditation] [int] NULL,
    [ValidityFrom] [varchar](20) NULL,
    [ValidityTo] [varchar](20) NULL,
    [ReportingYear] [varchar](4) NULL
) ON [PRIMARY]
GO

-- Chapter 3
IF OBJECT_ID('Reports.dbo.tbDohBedCapacity', 'U') IS NULL
CREATE TABLE Reports.[dbo].[tbDohBedCapacity](
    [hfhudcode] [varchar](50) NULL,
    [Abc] [int] NULL,
    [ImplementingBeds] [int] NULL,
    [Bor] [decimal](18, 2) NULL,
    [ReportingYear] [varchar](4) NULL
) ON [PRIMARY]
GO

-- Chapter 4
IF OBJECT_ID('Reports.dbo.tbDohSummaryOfPatients', 'U') IS NULL
CREATE TABLE Reports.[dbo].[tbDohSummaryOfPatients](
    [hfhudcode] [varchar](50) NULL,
    [TotalInPatients] [int] NULL,
    [TotalNewborn] [int] NULL,
    [TotalDischarges] [int] NULL,
    [TotalPad] [int] NULL,
    [TotalIbd] [int] NULL,
    [TotalInpatientTransTo] [int] NULL,
    [TotalInPatientTransFrom] [int] NULL,
    [TotalPatientsRemaining] [int] NULL,
    [ReportingYear] [varchar](4) NULL
) ON [PRIMARY]
GO

-- Chapter 5
IF OBJECT_ID('Reports.dbo.tbDohDischargesSpecialty', 'U') IS NULL
CREATE TABLE Reports.[dbo].[tbDohDischargesSpecialty](
    [hfhudcode] [varchar](50) NULL,
    [TypeOfService] [int] NULL,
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
    [TotalDischarges] [int] NULL,
    [Remarks] [varchar](250) NULL,
    [ReportingYear] [varchar](4) NULL
) ON [PRIMARY]
GO

-- Chapter 6
IF OBJECT_ID('Reports.dbo.tbDohDischargesSpecialtyOthers', 'U') IS NULL
CREATE TABLE Reports.[dbo].[tbDohDischargesSpecialtyOthers](
    [hfhudcode] [varchar](50) NULL,
    [OtherTypeOfServiceSpecify] [varchar](250) NULL,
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
    [TotalDischarges] [int] NULL,
    [Remarks] [varchar](250) NULL,
    [ReportingYear] [varchar](4) NULL
) ON [PRIMARY]
GO

-- Chapter 7
IF OBJECT_ID('Reports.dbo.tbDohDischargesMorbidity', 'U') IS NULL
CREATE TABLE Reports.[dbo].[tbDohDischargesMorbidity](
    [hfhudcode] [varchar](50) NULL,
    [ICD10Desc] [varchar](250) NULL,
    [MUnder1] [int] NULL,
    [FUnder1] [int] NULL,
    [M1To4] [int] NULL,
    [F1To4] [int] NULL,
    [M5To9] [int] NULL,
    [F5To9] [int] NULL,
    [M10To14] [int] NULL,
    [F10To14] [int] NULL,
    [M15To19] [int] NULL,
    [F15To19] [int] NULL,
    [M20To24] [int] NULL,
    [F20To24] [int] NULL,
    [M25To29] [int] NULL,
    [F25To29] [int] NULL,
    [M30To34] [int] NULL,
    [F30To34] [int] NULL,
    [M35To39] [int] NULL,
    [F35To39] [int] NULL,
    [M40To44] [int] NULL,
    [F40To44] [int] NULL,
    [M45To49] [int] NULL,
    [F45To49] [int] NULL,
    [M50To54] [int] NULL,
    [F50To54] [int] NULL,
    [M55To59] [int] NULL,
    [F55To59] [int] NULL,
    [M60To64] [int] NULL,
    [F60To64] [int] NULL,
    [M65To69] [int] NULL,
    [F65To69] [int] NULL,
    [M70Over] [int] NULL,
    [F70Over] [int] NULL,
    [MSubtotal] [int] NULL,
    [FSubtotal] [int] NULL,
    [GrandTotal] [int] NULL,
    [ICD10Code] [varchar](20) NULL,
    [ICD10Category] [varchar](250) NULL,
    [ReportingYear] [varchar](4) NULL
) ON [PRIMARY]
GO

-- Chapter 8
IF OBJECT_ID('Reports.dbo.tbDohDischargesNumberDeliveries', 'U') IS NULL
CREATE TABLE Reports.[dbo].[tbDohDischargesNumberDeliveries](
    [hfhudcode] [varchar](50) NULL,
    [TotalIfDelivery] [int] NULL,
    [TotalLbvDelivery] [int] NULL,
    [TotalLbcDelivery] [int] NULL,
    [TotalOtherDelivery] [int] NULL,
    [ReportingYear] [varchar](4) NULL
) ON [PRIMARY]
GO

-- Chapter 9
IF OBJECT_ID('Reports.dbo.tbDohDischargesOPV', 'U') IS NULL
CREATE TABLE Reports.[dbo].[tbDohDischargesOPV](
    [hfhudcode] [varchar](50) NULL,
    [NewPatient] [int] NULL,
    [Revisit] [int] NULL,
    [Adult] [int] NULL,
    [Pediatric] [int] NULL,
    [AdultGeneralMedicine] [int] NULL,
    [SpecialtyNonSurgical] [int] NULL,
    [Surgical] [int] NULL,
    [Antenatal] [int] NULL,
    [PostNatal] [int] NULL,
    [ReportingYear] [varchar](4) NULL
) ON [PRIMARY]
GO

-- Chapter 10
IF OBJECT_ID('Reports.dbo.tbDohDischargesOPD', 'U') IS NULL
CREATE TABLE Reports.[dbo].[tbDohDischargesOPD](
    [hfhudcode] [varchar](50) NULL,
    [OPDConsultations] [varchar](250) NULL,
    [Number] [int] NULL,
    [ICD10Code] [varchar](20) NULL,
    [ICD10Category] [varchar](250) NULL,
    [ReportingYear] [varchar](4) NULL
) ON [PRIMARY]
GO

-- Chapter 11
IF OBJECT_ID('Reports.dbo.tbDohDischargesER', 'U') IS NULL
CREATE TABLE Reports.[dbo].[tbDohDischargesER](
    [hfhudcode] [varchar](50) NULL,
    [ERConsultations] [varchar](250) NULL,
    [Number] [int] NULL,
    [ICD10Code] [varchar](20) NULL,
    [ICD10Category] [varchar](250) NULL,
    [ReportingYear] [varchar](4) NULL
) ON [PRIMARY]
GO

-- Chapter 12
IF OBJECT_ID('Reports.dbo.tbDohDischargesTesting', 'U') IS NULL
CREATE TABLE Reports.[dbo].[tbDohDischargesTesting](
    [hfhudcode] [varchar](50) NULL,
    [TestingGroup] [int] NULL,
    [Testing] [int] NULL,
    [Number] [int] NULL,
    [ReportingYear] [varchar](4) NULL
) ON [PRIMARY]
GO

-- Chapter 13
IF OBJECT_ID('Reports.dbo.tbDohDischargesEV', 'U') IS NULL
CREATE TABLE Reports.[dbo].[tbDohDischargesEV](
    [hfhudcode] [varchar](50) NULL,
    [EmergencyVisits] [int] NULL,
    [EmergencyVisitsAdult] [int] NULL,
    [EmergencyVisitsPediatric] [int] NULL,
    [EvFromFacilityToAnother] [int] NULL,
    [EvToFacilityFromAnother] [int] NULL,
    [ReportingYear] [varchar](4) NULL
) ON [PRIMARY]
GO

-- Chapter 14
IF OBJECT_ID('Reports.dbo.tbDohOperationsDeaths', 'U') IS NULL
CREATE TABLE Reports.[dbo].[tbDohOperationsDeaths](
    [hfhudcode] [varchar](50) NULL,
    [TotalDeaths] [int] NULL,
    [TotalDeaths48Down] [int] NULL,
    [TotalDeaths48Up] [int] NULL,
    [TotalErDeaths] [int] NULL,
    [TotalDoa] [int] NULL,
    [TotalStillBirths] [int] NULL,
    [TotalNeonatalDeaths] [int] NULL,
    [TotalMaternalDeaths] [int] NULL,
    [TotalDeathsNewborn] [int] NULL,
    [TotalDischargeDeaths] [int] NULL,
    [GrossDeathRate] [decimal](18, 2) NULL,
    [NdrNumerator] [int] NULL,
    [NdrDenominator] [int] NULL,
    [NetDeathRate] [decimal](18, 2) NULL,
    [ReportingYear] [varchar](4) NULL
) ON [PRIMARY]
GO

-- Chapter 15
IF OBJECT_ID('Reports.dbo.tbDohOperationsMortalityDeaths', 'U') IS NULL
CREATE TABLE Reports.[dbo].[tbDohOperationsMortalityDeaths](
    [hfhudcode] [varchar](50) NULL,
    [ICD10Desc] [varchar](250) NULL,
    [MUnder1] [int] NULL,
    [FUnder1] [int] NULL,
    [M1To4] [int] NULL,
    [F1To4] [int] NULL,
    [M5To9] [int] NULL,
    [F5To9] [int] NULL,
    [M10To14] [int] NULL,
    [F10To14] [int] NULL,
    [M15To19] [int] NULL,
    [F15To19] [int] NULL,
    [M20To24] [int] NULL,
    [F20To24] [int] NULL,
    [M25To29] [int] NULL,
    [F25To29] [int] NULL,
    [M30To34] [int] NULL,
    [F30To34] [int] NULL,
    [M35To39] [int] NULL,
    [F35To39] [int] NULL,
    [M40To44] [int] NULL,
    [F40To44] [int] NULL,
    [M45To49] [int] NULL,
    [F45To49] [int] NULL,
    [M50To54] [int] NULL,
    [F50To54] [int] NULL,
    [M55To59] [int] NULL,
    [F55To59] [int] NULL,
    [M60To64] [int] NULL,
    [F60To64] [int] NULL,
    [M65To69] [int] NULL,
    [F65To69] [int] NULL,
    [M70Over] [int] NULL,
    [F70Over] [int] NULL,
    [MSubtotal] [int] NULL,
    [FSubtotal] [int] NULL,
    [GrandTotal] [int] NULL,
    [ICD10Code] [varchar](20) NULL,
    [ICD10Category] [varchar](250) NULL,
    [ReportingYear] [varchar](4) NULL
) ON [PRIMARY]
GO

-- Chapter 16
IF OBJECT_ID('Reports.dbo.tbDohOperationsHAI', 'U') IS NULL
CREATE TABLE Reports.[dbo].[tbDohOperationsHAI](
    [hfhudcode] [varchar](50) NULL,
    [NumHai] [int] NULL,
    [NumDischarges] [int] NULL,
    [InfectionRate] [decimal](18, 2) NULL,
    [PatientNumVap] [int] NULL,
    [TotalVentilatorDays] [int] NULL,
    [ResultVap] [decimal](18, 2) NULL,
    [PatientNumBsi] [int] NULL,
    [TotalNumCentralLine] [int] NULL,
    [ResultBsi] [decimal](18, 2) NULL,
    [PatientNumUti] [int] NULL,
    [TotalCatheterDays] [int] NULL,
    [ResultUti] [decimal](18, 2) NULL,
    [NumSsi] [int] NULL,
    [TotalProceduresDone] [int] NULL,
    [ResultSsi] [decimal](18, 2) NULL,
    [ReportingYear] [varchar](4) NULL
) ON [PRIMARY]
GO

-- Chapter 17
IF OBJECT_ID('Reports.dbo.tbDohOperationsMajorOpt', 'U') IS NULL
CREATE TABLE Reports.[dbo].[tbDohOperationsMajorOpt](
    [hfhudcode] [varchar](50) NULL,
    [OperationCode] [varchar](20) NULL,
    [SurgicalOperation] [varchar](250) NULL,
    [Number] [int] NULL,
    [ReportingYear] [varchar](4) NULL
) ON [PRIMARY]
GO

-- Chapter 18
IF OBJECT_ID('Reports.dbo.tbDohOperationsMinorOpt', 'U') IS NULL
CREATE TABLE Reports.[dbo].[tbDohOperationsMinorOpt](
    [hfhudcode] [varchar](50) NULL,
    [OperationCode] [varchar](20) NULL,
    [SurgicalOperation] [varchar](250) NULL,
    [Number] [int] NULL,
    [ReportingYear] [varchar](4) NULL
) ON [PRIMARY]
GO

-- Chapter 21
IF OBJECT_ID('Reports.dbo.tbDohExpenses', 'U') IS NULL
CREATE TABLE Reports.[dbo].[tbDohExpenses](
    [hfhudcode] [varchar](50) NULL,
    [SalariesWages] [decimal](18, 2) NULL,
    [EmployeeBenefits] [decimal](18, 2) NULL,
    [Allowances] [decimal](18, 2) NULL,
    [TotalPs] [decimal](18, 2) NULL,
    [TotalAmountMedicine] [decimal](18, 2) NULL,
    [TotalAmountMedicalSupplies] [decimal](18, 2) NULL,
    [TotalAmountUtilities] [decimal](18, 2) NULL,
    [TotalAmountNonMedicalService] [decimal](18, 2) NULL,
    [TotalMooe] [decimal](18, 2) NULL,
    [AmountInfrastructure] [decimal](18, 2) NULL,
    [AmountEquipment] [decimal](18, 2) NULL,
    [TotalCo] [decimal](18, 2) NULL,
    [GrandTotal] [decimal](18, 2) NULL,
    [ReportingYear] [varchar](4) NULL
) ON [PRIMARY]
GO

-- Chapter 22
IF OBJECT_ID('Reports.dbo.tbDohRevenues', 'U') IS NULL
CREATE TABLE Reports.[dbo].[tbDohRevenues](
    [hfhudcode] [varchar](50) NULL,
    [AmountFromDoh] [decimal](18, 2) NULL,
    [AmountFromLgu] [decimal](18, 2) NULL,
    [AmountFromDonor] [decimal](18, 2) NULL,
    [AmountFromPrivateOrg] [decimal](18, 2) NULL,
    [AmountFromPhilhealth] [decimal](18, 2) NULL,
    [AmountFromPatient] [decimal](18, 2) NULL,
    [AmountFromReimbursement] [decimal](18, 2) NULL,
    [AmountFromOtherSources] [decimal](18, 2) NULL,
    [GrandTotal] [decimal](18, 2) NULL,
    [ReportingYear] [varchar](4) NULL
) ON [PRIMARY]
GO

-- Configuration
IF OBJECT_ID('Reports.dbo.tbHospitalConfig', 'U') IS NULL
BEGIN
    CREATE TABLE Reports.[dbo].[tbHospitalConfig](        [ID] [bigint] IDENTITY(1,1) NOT NULL,        [Name] [varchar](250) NULL,        [Section] [varchar](50) NULL,        [Config] [varchar](250) NULL,        [Data] [varchar](255) NULL    ) ON [PRIMARY]
    CREATE UNIQUE NONCLUSTERED INDEX [by_ID] ON  Reports.[dbo].[tbHospitalConfig]    (        [ID] Asc    )
    CREATE UNIQUE NONCLUSTERED INDEX [by_Config] ON  Reports.[dbo].[tbHospitalConfig]    (        [SECTION]    )
END
GO
