/*
 * Checks that text written to a TextLabel or a RichTextLabel reaches subscribers of the engine's
 * LabelTexts service, along with the label's object and the frame of the write. The subscriber
 * copies each announcement into a list, which is compared after the last write.
 */
#include "platform/ui/LabelTexts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/TextLabel.h"

using namespace Zelvane::Platform;
using namespace Zelvane::Platform::UI;

namespace {

TEST(LabelTexts, EveryWriteToEitherLabelIsAnnouncedWithItsObjectTextAndFrame) {
    Engine engine;
    struct Heard {
        // Kept as an address, so the checks below compare the identity of the object and not its
        // name.
        const SceneObject* label;
        std::string text;
        long frame;
    };
    std::vector<Heard> heard;
    engine.GetService<LabelTexts>().written.Subscribe([&heard](const TextWritten& written) {
        heard.push_back({&written.label, written.text, written.when.frame});
    });

    SceneObject& title = engine.scene().CreateObject("Title");
    auto& plain = title.AddComponent<TextLabel>();
    plain.setText("Далее");
    // Moves the frame count from 0 to 1, which tells the title's write apart from the two on the
    // body.
    engine.Tick(0.016f);
    // A label made later, on an object that is switched off, is heard all the same.
    SceneObject& body = engine.scene().CreateObject("Body", nullptr, false);
    auto& rich = body.AddComponent<RichTextLabel>();
    rich.setText("<b>Bold</b> text");
    rich.setText("<b>Bold</b> text");

    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].label, &title);
    EXPECT_EQ(heard[0].text, "Далее");
    EXPECT_EQ(heard[0].frame, 0);
    EXPECT_EQ(heard[1].label, &body);
    EXPECT_EQ(heard[1].text, "<b>Bold</b> text"); // as written, markup and all
    EXPECT_EQ(heard[1].frame, 1);
    EXPECT_EQ(heard[2].text, heard[1].text); // every write, the same text too
}

} // namespace
