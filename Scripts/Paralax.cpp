/*
 * Shifts two background images in opposite directions as a pager's index changes. Update works out
 * both positions afresh from the current index, so no offset builds up between frames.
 */
#include "Scripts/Paralax.h"

#include "platform/core/ComponentType.h"
#include "platform/core/SceneObject.h"

namespace Zelvane::Calendar {

namespace {

void Follow(Platform::UI::RectTransform* image, float position, float pageCount, float drift) {
    if (!image) return;
    // With a width of 1000 and 5 pages, index 2 gives 2 * 200 / -10 - 40 = -80 for a drift of -10,
    // and 0 for a drift of 10. At index 0 both images rest at -40.
    const float x = position * (image->width() / pageCount) / drift - 40;
    image->setAnchoredPosition({x, image->anchoredPosition().y});
}

} // namespace

void Paralax::Update() {
    // A pager without pages has no range to slide over.
    if (!mainSlider || mainSlider->pages.empty()) return;
    const auto n = static_cast<float>(mainSlider->pages.size());
    const float p = mainSlider->pageIndex;
    Follow(paralaxImage.get(), p, n, -10);
    Follow(paralaxImage2.get(), p, n, 10);
}

void Paralax::CloseOnBoarding() {
    if (mainSlider) mainSlider->gameObject().SetActive(false);
    if (Platform::SceneObject* parent = gameObject().parent()) parent->SetActive(false);
}

Platform::ComponentType Paralax::Describe() {
    return Platform::ComponentTable<Paralax>("Paralax", "slides two background layers with the pager")
        .Add("mainSlider", &Paralax::mainSlider)
        .Add("paralaxImage", &Paralax::paralaxImage)
        .Add("paralaxImage2", &Paralax::paralaxImage2)
        .Operation("CloseOnBoarding", &Paralax::CloseOnBoarding);
}

} // namespace Zelvane::Calendar
