/*
 * Raises the text event with references to the caller's string and label object, so listeners must
 * copy what they keep.
 */
#include "platform/ui/LabelTexts.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace Zelvane::Platform::UI {

void AnnounceText(const Component& label, const std::string& text) {
    Engine& engine = label.engine();
    engine.GetService<LabelTexts>().written.Raise({label.gameObject(), text, StampOf(engine.time())});
}

} // namespace Zelvane::Platform::UI
