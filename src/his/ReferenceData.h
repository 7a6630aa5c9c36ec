#pragma once

namespace db {
class Connection;
}

namespace his {

// The hospital's header, DOH setup switches, DOH profile (a Level 2 private hospital), Section I
// information and the legacy Password..tbHospitalInfo2 row. The monthly report setup table is
// left empty: the DOH setup screen writes it.
void writeHospitalProfile(db::Connection& connection);

// Services, companies, ICD-10 codes, radiology revenue codes and the chart of accounts.
void writeCodeTables(db::Connection& connection);

} // namespace his
