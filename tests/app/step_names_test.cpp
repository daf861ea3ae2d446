/*
 * Tests how a history step is named for the user and which tree node shows it. A step over one
 * channel names the group side and position, and adds the field when exactly one named field
 * changed. A step over several channels gives their count. Image byte changes are named by the
 * single owner of all their addresses, else as memory data.
 */
#include "app/step_names.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "channels/channel_record.h"
#include "support/test_support.h"
#include "text/soft_face.h"
#include "workspace/edit_history.h"

namespace rq810 {
namespace {

// Builds a one-channel step. The fixed before record has a three-letter name followed by 0xFF
// bytes and a receive frequency; the after record is what the edit leaves.
EditStep channelStep(int index, const std::function<void(ChRecord&)>& edit) {
    ChRecord before;
    before.setNameBytes({'A', 'B', 'C', 0xFF, 0xFF, 0xFF});
    before.setRxFrequency(14500000);
    ChRecord after = before;
    edit(after);
    EditStep step;
    step.channels.push_back({static_cast<uint16_t>(index), before, after});
    return step;
}

TEST(StepNames, AChannelStepNamesGroupPositionAndTheFieldThatChanged) {
    const SoftFaceCatalogue english = test::catalogueIn(lang::English);
    const SoftFaceCatalogue chinese = test::catalogueIn(lang::SimplifiedChinese);
    struct Case {
        int index;
        std::function<void(ChRecord&)> edit;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {5,
         [](ChRecord& r) {
             r.setNameBytes({'X', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
         },
         "channel L 05 name", "信道 L 05 名称"},
        {ChGroupSize + chpos::Call, [](ChRecord& r) { r.setRxFrequency(14600000); },
         "channel R CALL receive frequency", "信道 R CALL 接收频率"},
        // Two fields at once name the channel only.
        {7,
         [](ChRecord& r) {
             r.setRxFrequency(14600000);
             r.setNameBytes({'X', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
         },
         "channel L 07", "信道 L 07"},
        {7, [](ChRecord& r) { r.setPower(1); }, "channel L 07", "信道 L 07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        const EditStep step = channelStep(c.index, c.edit);
        EXPECT_EQ(describeStep(step, english).name, c.english);
        EXPECT_EQ(describeStep(step, chinese).name, c.chinese);
        EXPECT_EQ(describeStep(step, english).treeKey, "ChInfo");
    }
    EditStep several = channelStep(1, [](ChRecord& r) { r.setPower(1); });
    // A copy of the change with index 2 makes two channels, which are named by their count.
    several.channels.push_back(several.channels.front());
    several.channels.back().index = 2;
    EXPECT_EQ(describeStep(several, english).name, "2 channels");
    EXPECT_EQ(describeStep(several, chinese).name, "2 个信道");
}

TEST(StepNames, ImageBytesAreNamedByTheirOwnerAndShownByItsWindow) {
    const SoftFaceCatalogue english = test::catalogueIn(lang::English);
    const struct {
        std::vector<uint16_t> addresses;
        const char* name;
        const char* treeKey;
    } cases[] = {
        {{0x1C80, 0x1C81}, "MSK settings", "MSK"},
        {{0x1C18}, "power-on message", "Ss_Others"},
        // Bytes of different owners, or of none, are memory data without a window.
        {{0x1C80, 0x1C18}, "memory data", ""},
        {{0x1C30}, "memory data", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditStep step;
        for (uint16_t address : c.addresses) {
            step.image.push_back({address, 0xFF, 0x00});
        }
        const StepDescription d = describeStep(step, english);
        EXPECT_EQ(d.name, c.name);
        EXPECT_EQ(d.treeKey, c.treeKey);
    }
    EditStep settings;
    // A change of the options, even an empty one, is shown under SysSet. A step with no changes
    // gets an empty name.
    settings.options = EditStep::Change<OptSlots>{};
    EXPECT_EQ(describeStep(settings, english).treeKey, "SysSet");
    EXPECT_EQ(describeStep(EditStep{}, english).name, "");
}

}  // namespace
}  // namespace rq810
