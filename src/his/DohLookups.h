#pragma once

namespace db {
class Connection;
}

namespace his {

// Fills the eleven DOH classification lists of Patient_Data with the DOH codes, in code order.
void writeDohLookups(db::Connection& connection);

} // namespace his
