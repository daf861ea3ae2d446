#pragma once
// Our own CSV layout: every field of a record, both groups, one row per position, values as the
// channel panel shows them.

#include <string>
#include <vector>

#include "channels/channel_csv.h"
#include "channels/channel_record.h"
#include "channels/csv_text.h"

namespace rq810::chcsv {

class Importer;

inline const std::vector<std::string> NativeHeader = {
    "group",      "pos",         "label",       "open",    "rx_mhz",    "mode",      "tx_mhz",
    "offset_mhz", "rx_step_khz", "tx_step_khz", "reverse", "dec_tone",  "enc_tone",  "power",
    "name",       "lockout",     "beat_shift",  "narrow",  "scrambler", "compander", "tt_enc",
    "tt_dec",     "sp_unmute",   "ptt_id",      "msk_call"};

// A record as a row of our layout: the position's fields, and the rest empty when it is closed.
std::vector<std::string> nativeRow(const ChRecord& r, int record);

// Applies the rows of a file in our layout. False, with the header's issue, when the header is
// not ours.
bool importNativeRows(Importer& im, const CsvText& csv);

}  // namespace rq810::chcsv
