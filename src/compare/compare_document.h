#pragma once
// The document in force compared with another image (a file, or what a radio holds), and the
// other's values taken into the document as one edit.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "compare/image_compare.h"

namespace rq810 {

class Workspace;

// The differences of the document (its working copies as a collect would store them) against
// the other image, in the interface language; with all, also the differences nobody sees.
std::vector<CompareEntry> compareDocument(Workspace& ws, const MemoryImage& other,
                                          bool all = false);

// The other image's bits of the entries into the document, shown by the windows and recorded
// as one undo step. The other image never changes. A take that would leave a channel the radio
// cannot have changes nothing and returns why, in the interface language.
std::optional<std::string> takeOtherValues(Workspace& ws, const MemoryImage& other,
                                           std::span<const CompareEntry> entries);

}  // namespace rq810
