#pragma once
// The community CSV layout most radio owners keep their lists in: the memory channels of one
// group, a row each, placed by Location, with tone and power columns made for other radios.

#include <string>
#include <vector>

#include "channels/channel_csv.h"
#include "channels/channel_record.h"
#include "channels/csv_text.h"

namespace rq810::chcsv {

class Importer;

// A header naming Location and Frequency, in any order and case, among any other columns.
bool isCommunityHeader(const std::vector<std::string>& fields);

// Applies the rows of a file in the community layout to the group the options choose.
void importCommunityRows(Importer& im, const CsvText& csv, const ChImportOptions& options);

// The open memory channels 00-99 of a group, Location = position + 1, with the header line.
std::string exportCommunityGroup(const ChTable& table, int group);

}  // namespace rq810::chcsv
