/*
 * Turns an edit step into a short caption for Undo and Redo, plus the tree key of the window that
 * shows it. describeStep tests the step's kinds in a fixed order and the first kind present
 * decides. Channel steps name one record and, when exactly one field changed, that field; image
 * steps are named after the region that owns every changed byte.
 */
#include "app/step_names.h"

#include <cstring>

#include "channels/channel_record.h"
#include "image/regions.h"
#include "text/fill_in.h"
#include "text/soft_face.h"
#include "workspace/edit_history.h"

namespace rq810 {

namespace {

// Catalogue entries of the step names.
constexpr int ChannelEntry = 755;   // "channel %1 %2"
constexpr int ChannelsEntry = 756;  // "%1 channels"
constexpr int NameEntry = 757;      // the fields of one channel
constexpr int RxFrequencyEntry = 758;
constexpr int TxFrequencyEntry = 759;
constexpr int OffsetEntry = 760;
constexpr int TonesEntry = 761;
constexpr int InUseEntry = 762;
constexpr int SettingsEntry = 763;  // the parts of the image
constexpr int PowerOnEntry = 764;
constexpr int DtmfEntry = 765;
constexpr int TwoToneEntry = 766;
constexpr int MskEntry = 767;
constexpr int BandEntry = 768;
constexpr int MemoryDataEntry = 769;

// An index below ChGroupSize belongs to the left group, every other index to the right.
constexpr const char* LeftGroup = "L";
constexpr const char* RightGroup = "R";

// The one field of a record that changed, as its catalogue entry; 0 when several or another.
int changedField(const ChRecord& a, const ChRecord& b) {
    const struct {
        bool differs;
        int entry;
    } fields[] = {
        {a.nameBytes() != b.nameBytes(), NameEntry},
        {a.rxFrequency() != b.rxFrequency(), RxFrequencyEntry},
        {a.txNibbles() != b.txNibbles(), TxFrequencyEntry},
        {a.offset() != b.offset() || a.shiftDir() != b.shiftDir() || a.reverse() != b.reverse(),
         OffsetEntry},
        {a.decodeCode() != b.decodeCode() || a.encodeCode() != b.encodeCode(), TonesEntry},
        {a.closed() != b.closed(), InUseEntry},
    };
    // Every field is compared even after a match, since the count decides: with the name and the
    // receive frequency both changed, count is 2 and no field is named.
    int found = 0;
    int count = 0;
    for (const auto& f : fields) {
        if (f.differs) {
            found = f.entry;
            ++count;
        }
    }
    // A record opened or closed takes its default values along: the opening names it.
    if (a.closed() != b.closed()) {
        return InUseEntry;
    }
    return count == 1 ? found : 0;
}

// The part of the image an owner stands for: its words and its window.
struct OwnerPart {
    const char* owner;
    int entry;
    const char* treeKey;
};
constexpr OwnerPart OwnerParts[] = {
    {"radio-wide settings", SettingsEntry, "SysSet"},
    {"power-on message", PowerOnEntry, "Ss_Others"},
    {"DTMF", DtmfEntry, "DTMF"},
    {"2-Tone", TwoToneEntry, "2-Tone"},
    {"MSK", MskEntry, "MSK"},
    {"band", BandEntry, "RadioInfo"},
};

StepDescription channelsStep(const EditStep& step, const SoftFaceCatalogue& texts) {
    if (step.channels.size() != 1) {
        // Several records give only their count; one record gives its group and position, plus its
        // changed field when changedField finds one.
        return {fillIn(texts[ChannelsEntry], {std::to_string(step.channels.size())}), "ChInfo"};
    }
    const EditStep::Record& r = step.channels.front();
    const int index = r.index;
    std::string name = fillIn(texts[ChannelEntry], {index < ChGroupSize ? LeftGroup : RightGroup,
                                                    positionLabel(positionOf(index))});
    if (const int field = changedField(r.before, r.after)) {
        name += " " + texts[field];
    }
    return {name, "ChInfo"};
}

StepDescription imageStep(const EditStep& step, const SoftFaceCatalogue& texts) {
    // Every byte must have an owner equal to the first byte's; a byte without one, or bytes spread
    // over two regions, fall back to the memory-data caption with no window. front() is reached
    // only after describeStep has seen a non-empty image.
    const char* owner = regionOwner(step.image.front().address);
    for (const EditStep::Byte& b : step.image) {
        const char* other = regionOwner(b.address);
        if (!owner || !other || std::strcmp(owner, other) != 0) {
            return {texts[MemoryDataEntry], ""};
        }
    }
    // An owner not listed in OwnerParts also gets the memory-data caption.
    for (const OwnerPart& part : OwnerParts) {
        if (std::strcmp(owner, part.owner) == 0) {
            return {texts[part.entry], part.treeKey};
        }
    }
    return {texts[MemoryDataEntry], ""};
}

}  // namespace

StepDescription describeStep(const EditStep& step, const SoftFaceCatalogue& texts) {
    // The order matters when a step holds several kinds: a band change is named as such whatever
    // else it carries.
    if (step.band) {
        return {texts[BandEntry], "RadioInfo"};
    }
    if (!step.channels.empty()) {
        return channelsStep(step, texts);
    }
    if (step.options) {
        return {texts[SettingsEntry], "SysSet"};
    }
    if (step.dtmf) {
        return {texts[DtmfEntry], "DTMF"};
    }
    if (step.twoTone) {
        return {texts[TwoToneEntry], "2-Tone"};
    }
    if (!step.image.empty()) {
        return imageStep(step, texts);
    }
    // A step with none of these kinds gives an empty name and key, so the caller shows the plain
    // Undo or Redo text.
    return {};
}

}  // namespace rq810
