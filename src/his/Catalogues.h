#pragma once

#include <vector>

namespace his {

// The demo hospital's code tables, shared by the Build_File writer and the generators.

struct ServiceEntry
{
    const char* id;
    const char* name;
};

struct CompanyEntry
{
    const char* accountNum;
    const char* name;
    const char* companyClass; // "I" for HMO companies
};

struct IcdEntry
{
    const char* code;
    const char* description;
};

struct OperationEntry
{
    const char* code;
    const char* name;
    const char* category; // "1", "2" minor; "3", "4" major
};

struct LabItem
{
    const char* section;
    const char* item;
    int weight;
};

struct ImagingCode
{
    const char* code;
    int weight;
};

struct GlAccount
{
    const char* code;
    const char* title;
    const char* group;
    int monthlyPesos; // typical monthly amount of a medium hospital
};

struct RadiologyRevenue
{
    const char* revenueId;
    const char* description;
    const char* requestTable;
    int dohTesting;
};

const std::vector<ServiceEntry>& services();
const std::vector<CompanyEntry>& companies();
// ICD-10 codes with their descriptions: every three-character category used, and the codes.
const std::vector<IcdEntry>& icdCodes();
const std::vector<OperationEntry>& operations();
const std::vector<LabItem>& labItems();
const std::vector<GlAccount>& glAccounts();
const std::vector<RadiologyRevenue>& radiologyRevenues();

// Diagnosis codes by kind of patient, for the generators.
namespace dx {
const std::vector<const char*>& medicine();
const std::vector<const char*>& pediatrics();
const std::vector<const char*>& surgery();
const std::vector<const char*>& gynecology();
const std::vector<const char*>& pregnancyWithoutDelivery();
const std::vector<const char*>& newbornPathologic();
const std::vector<const char*>& outpatient();
const std::vector<const char*>& emergency();
} // namespace dx

} // namespace his
