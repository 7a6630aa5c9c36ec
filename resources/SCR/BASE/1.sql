/* I. General Information - Classification */
-- The hospital's classification from its DOH profile (Patient_Data..tbDOH_HospitalInfo, first row).
-- The profile stores each choice as its position in the DOH list (0 = nothing chosen, k = the k-th
-- code in ascending order); each subquery turns the position back into the DOH code (a position
-- beyond the list gives no code).
SELECT TOP 1
    (SELECT MIN(L.scCode) FROM Patient_Data..tbDOH_ServiceCapability L
      WHERE (SELECT COUNT(1) FROM Patient_Data..tbDOH_ServiceCapability K WHERE K.scCode <= L.scCode) = H.DOHServiceCapability) AS ServiceCapability,
    (SELECT MIN(L.scgCode) FROM Patient_Data..tbDOH_ServiceCapability_General L
      WHERE (SELECT COUNT(1) FROM Patient_Data..tbDOH_ServiceCapability_General K WHERE K.scgCode <= L.scgCode) = H.DOHGeneral) AS [General],
    (SELECT MIN(L.scsCode) FROM Patient_Data..tbDOH_ServiceCapability_Specialty L
      WHERE (SELECT COUNT(1) FROM Patient_Data..tbDOH_ServiceCapability_Specialty K WHERE K.scsCode <= L.scsCode) = H.DOHSpecialty) AS Specialty,
    ISNULL(H.DOHSpecialtySpecify, '') AS SpecialtySpecify,
    (SELECT MIN(L.tcCode) FROM Patient_Data..tbDOH_TraumaCapability L
      WHERE (SELECT COUNT(1) FROM Patient_Data..tbDOH_TraumaCapability K WHERE K.tcCode <= L.tcCode) = H.DOHTraumaCapability) AS TraumaCapability,
    (SELECT MIN(L.noCode) FROM Patient_Data..tbDOH_NatureOfOwnership L
      WHERE (SELECT COUNT(1) FROM Patient_Data..tbDOH_NatureOfOwnership K WHERE K.noCode <= L.noCode) = H.DOHNatureOfOwnerShip) AS NatureOfOwnership,
    (SELECT MIN(L.nogCode) FROM Patient_Data..tbDOH_NatureOfOwnership_Government L
      WHERE (SELECT COUNT(1) FROM Patient_Data..tbDOH_NatureOfOwnership_Government K WHERE K.nogCode <= L.nogCode) = H.DOHGovernment) AS Government,
    (SELECT MIN(L.nognCode) FROM Patient_Data..tbDOH_NOO_Government_National L
      WHERE (SELECT COUNT(1) FROM Patient_Data..tbDOH_NOO_Government_National K WHERE K.nognCode <= L.nognCode) = H.DOHNational) AS [National],
    (SELECT MIN(L.noglCode) FROM Patient_Data..tbDOH_NOO_Government_Local L
      WHERE (SELECT COUNT(1) FROM Patient_Data..tbDOH_NOO_Government_Local K WHERE K.noglCode <= L.noglCode) = H.DOHLocal) AS [Local],
    (SELECT MIN(L.nopCode) FROM Patient_Data..tbDOH_NatureOfOwnership_Private L
      WHERE (SELECT COUNT(1) FROM Patient_Data..tbDOH_NatureOfOwnership_Private K WHERE K.nopCode <= L.nopCode) = H.DOHPrivate) AS [Private],
    ISNULL(H.DOHOwnershipOthers, '') AS OwnershipOthers
FROM Patient_Data..tbDOH_HospitalInfo H WITH (NOLOCK)
