#pragma once
// What an edit step changed, in words for the Undo and Redo commands ("channel L 05 name"), and
// the window that shows it.

#include <string>

namespace rq810 {

struct EditStep;
class SoftFaceCatalogue;

namespace text {
constexpr int UndoNamed = 752;  // "Undo: %1"
constexpr int RedoNamed = 753;  // "Redo: %1"
}  // namespace text

struct StepDescription {
    std::string name;     // empty when the step changed nothing that has a name
    std::string treeKey;  // the navigation node of the window that shows it; empty for none
};

StepDescription describeStep(const EditStep& step, const SoftFaceCatalogue& texts);

}  // namespace rq810
