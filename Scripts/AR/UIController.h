#pragma once
// Glue between recognition and the information panel: each picture found fills
// the panel and slides it up, or down again for pictures marked to hide it.

#include <optional>

#include "Scripts/AR/TrackedImageContent.h"
#include "Scripts/Remastering/ContentManager.h"
#include "Scripts/UITweener.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Zelvane::Calendar::AR {

class UIController : public Platform::Component {
public:
    static Platform::ComponentType Describe();
    Platform::Ref<TrackedImageContent> content;
    Platform::Ref<UITweener> ui;
    Platform::Ref<ContentManager> context;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnImageFound(const Data::Picture& info);

    std::optional<Platform::SubscriptionId> _subscription;
};

} // namespace Zelvane::Calendar::AR
