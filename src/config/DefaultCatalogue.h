#pragma once

#include <QString>
#include <span>

namespace config {

// One row of the default configuration: Section number, short title, value and description.
// An empty description is written as the short title.
struct CatalogueRow
{
    int section;
    const char* config;
    const char* data;
    const char* name;
};

// The default mapping of a typical hospital's codes to the lines of the DOH annual report,
// in the order it is written. Texts keep their inner and trailing blanks.
std::span<const CatalogueRow> defaultCatalogue();

} // namespace config
