#include "platform/ui/LabelTexts.h"

namespace Zelvane::Platform::UI {

void AnnounceText(const Component& label, const std::string& text) {
    Engine& engine = label.engine();
    engine.GetService<LabelTexts>().written.Raise({label.gameObject(), text, StampOf(engine.time())});
}

} // namespace Zelvane::Platform::UI
