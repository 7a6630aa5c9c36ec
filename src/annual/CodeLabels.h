#pragma once

#include <QString>

namespace annual {

// The DOH's words for the codes the annual tables hold (type of service, testing group and test,
// the general classification and quality management codes of chapters 1 and 2), for display beside
// the code; the tables themselves keep the codes. Empty for a column without code words or a code
// the DOH does not name. The column name is matched without regard to case.
QString codeLabel(const QString& column, const QString& code);

} // namespace annual
