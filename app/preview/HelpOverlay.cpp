/*
 * Builds a small scene in an engine of its own with two panels, both hidden at first: a table made
 * from kPreviewKeys and a message strip. ToggleHelp, ShowMessage and ClearMessage only change what
 * is active. SceneToDraw does the rest when a frame is drawn: it drops a message whose time is up,
 * copies the app's screen size and fits the strip to its text. The times given to ShowMessage and
 * SceneToDraw must come from the same clock.
 */
#include "app/preview/HelpOverlay.h"

#include <algorithm>
#include <cmath>

#include "app/preview/PreviewKeys.h"
#include "app/preview/UiBuilder.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RoundedImage.h"

namespace Zelvane::App {

using Platform::SceneObject;
using Platform::UI::HorizontalAlignment;
using Platform::UI::VerticalAlignment;

namespace {

constexpr Platform::Color kPanel{0.07f, 0.08f, 0.11f, 0.9f};
constexpr Platform::Color kKeyColour{0.55f, 0.75f, 1, 1};
constexpr Platform::Color kTextOnPanel{0.93f, 0.94f, 0.96f, 1};
constexpr float kRowHeight = 88;
constexpr float kPanelWidth = 980;
constexpr float kMessageFont = 40;
constexpr float kMessageHeight = 110; // a message of one line

Platform::UI::RoundedImage& Panel(UiBuilder& ui, SceneObject* parent, const std::string& name,
                                  const RectLayout& layout) {
    auto& panel = ui.Rect(parent, name, layout).gameObject().AddComponent<Platform::UI::RoundedImage>();
    panel.setColor(kPanel);
    panel.cornerRadius = 36;
    panel.raycastTarget = false;
    return panel;
}

} // namespace

HelpOverlay::HelpOverlay() {
    Platform::Scene& scene = _engine.scene();
    UiBuilder ui(scene);
    auto& canvas = ui.Rect(nullptr, "Overlay", Stretch());

    // Twelve keys make 200 + 12 * 88 = 1256. The last row starts 170 + 11 * 88 = 1138 from the top
    // and is 70 high, which leaves 48 free below it.
    const float height = 200 + kRowHeight * static_cast<float>(kPreviewKeys.size());
    _help = &Panel(ui, &canvas.gameObject(), "Help", At({0, 40}, {kPanelWidth, height})).gameObject();
    auto& title = ui.Label(_help, "Title", TopStretch(100, 40), 52);
    title.setColor(kTextOnPanel);
    title.alignment = {HorizontalAlignment::Center, VerticalAlignment::Middle};
    title.setText("<b>Preview keys</b>");
    float fromTop = 170;
    for (const PreviewKey& key : kPreviewKeys) {
        auto& keys =
            ui.Label(_help, std::string(key.keys), {{0, 1}, {0, 1}, {0, 1}, {50, -fromTop}, {300, 70}}, 36);
        keys.setColor(kKeyColour);
        keys.alignment.vertical = VerticalAlignment::Middle;
        keys.setText("<b>" + std::string(key.keys) + "</b>");
        // Anchored to both sides of the panel: it starts 370 from the left and is 980 - 420 = 560
        // wide, so it ends 50 short of the right edge.
        auto& meaning = ui.Label(_help, std::string(key.meaning),
                                 {{0, 1}, {1, 1}, {0, 1}, {370, -fromTop}, {-420, 70}}, 36);
        meaning.setColor(kTextOnPanel);
        meaning.alignment.vertical = VerticalAlignment::Middle;
        meaning.setText(std::string(key.meaning));
        fromTop += kRowHeight;
    }
    _help->SetActive(false);

    // Spans the screen's width less 60 on each side. The pivot is on the bottom edge, so when
    // FitMessage makes the panel taller it grows upward.
    _message = &Panel(ui, &canvas.gameObject(), "Message",
                      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-120, kMessageHeight}})
                    .gameObject();
    _messageLabel = &ui.Label(_message, "Text", Stretch({30, 0}), kMessageFont);
    _messageLabel->setColor(kTextOnPanel);
    _messageLabel->alignment = {HorizontalAlignment::Center, VerticalAlignment::Middle};
    _message->SetActive(false);
}

void HelpOverlay::FitMessage() {
    // Each character takes about half the font size of a line's width; the panel grows by
    // a line for each line the text wraps to, so a long message (a pack's fault) stays on it.
    std::size_t characters = 0;
    // Counts UTF-8 characters and not bytes: continuation bytes have the form 10xxxxxx and are
    // skipped, so an accented letter of two bytes counts once.
    for (const unsigned char byte : _messageText) characters += (byte & 0xC0) != 0x80;
    // The 180 is the panel's 120 of side margins plus the label's 30 on each side. On a screen
    // 1080 wide a line has 900; 100 characters need 100 * 20 = 2000, so three lines and a height
    // of 110 + 2 * 48 = 206. The lower bound of 1 keeps the division below valid on a very narrow
    // screen.
    const float lineWidth = std::max(1.0f, static_cast<float>(_engine.screen().width) - 180);
    const float lines = std::ceil(static_cast<float>(characters) * kMessageFont * 0.5f / lineWidth);
    auto* panel = _message->GetComponent<Platform::UI::RectTransform>();
    panel->setSizeDelta(
        {panel->sizeDelta().x, kMessageHeight + kMessageFont * 1.2f * std::max(0.0f, lines - 1)});
}

void HelpOverlay::ToggleHelp() { _help->SetActive(!_help->activeSelf()); }

bool HelpOverlay::helpShown() const { return _help->activeSelf(); }

void HelpOverlay::ShowMessage(const std::string& text, double now, bool lasting) {
    if (text != _messageText) {
        _messageText = text;
        _messageLabel->setText(text);
    }
    // Repeating the same text still restarts its time. A negative value marks a message that does
    // not expire.
    _messageUntil = lasting ? -1 : now + kMessageSeconds;
    _message->SetActive(true);
}

void HelpOverlay::ClearMessage() {
    // With the text emptied, showing the same message again sets the label again.
    _messageText.clear();
    _message->SetActive(false);
}

const Platform::Scene* HelpOverlay::SceneToDraw(const Platform::Screen& screen, double now) {
    // Expiry is checked only here: a message shown at 10 s goes with the first call at 13 s or
    // later, and message() returns it until then.
    if (_message->activeSelf() && _messageUntil >= 0 && now >= _messageUntil) ClearMessage();
    if (!_help->activeSelf() && !_message->activeSelf()) return nullptr;
    Platform::Screen& own = _engine.screen();
    own.width = screen.width;
    own.height = screen.height;
    FitMessage();
    return &_engine.scene();
}

} // namespace Zelvane::App
