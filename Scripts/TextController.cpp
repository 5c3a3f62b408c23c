/*
 * Types a poem onto a rich-text label in timed steps. Awake finds the label, and enabling the
 * object or calling Stihi picks a poem, stores it in textstr, blanks the label and starts a fade
 * and a typewriter task together. The task splits the UTF-8 text into whole code points with
 * CharacterAt, so the label is never given half a character.
 */
#include "Scripts/TextController.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/tasks/TaskRunner.h"
#include "platform/tween/Tweens.h"

namespace Zelvane::Calendar {

using Platform::ResumableTask;

namespace {

// A transparent white: the fade brings the alpha up and leaves the colour.
constexpr Platform::Color kHidden{1, 1, 1, 0};

struct Character {
    std::string text;  // UTF-8 of one code point; U+FFFD for an ill-formed sequence
    std::size_t bytes; // bytes it takes in the source, at least 1
    int utf16Units;    // 2 outside the basic plane, else 1
};

// The character at `at`, reading an ill-formed sequence as one replacement
// character per maximal subpart, as a conforming UTF-8 decoder does.
Character CharacterAt(const std::string& text, std::size_t at) {
    // The caller must pass an index inside text. The byte is made unsigned because plain char may
    // be signed, which would break the range comparisons below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {text.substr(at, 1), 1, 1};
    int continuation = 0;
    unsigned char low = 0x80, high = 0xBF; // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuation = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuation = 2;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuation = 3;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F; // nothing past U+10FFFF
    } else {
        // A stray continuation byte, or a lead that can start no valid sequence, uses up one byte,
        // so the caller still moves forward.
        return {"\xEF\xBF\xBD", 1, 1};
    }
    for (int k = 1; k <= continuation; ++k) {
        const std::size_t next = at + k;
        const unsigned char lo = k == 1 ? low : 0x80, hi = k == 1 ? high : 0xBF;
        // On a bad or missing byte, the k good bytes before it are consumed and the bad one is
        // left to be read afresh. For E2 82 41 the check fails at k = 2: one U+FFFD covers two
        // bytes, and 41 is then read as "A".
        if (next >= text.size() || byte(next) < lo || byte(next) > hi)
            return {"\xEF\xBF\xBD", static_cast<std::size_t>(k), 1};
    }
    const std::size_t length = static_cast<std::size_t>(continuation) + 1;
    // E2 82 AC gives 3 bytes and 1 unit; F0 9F 98 80 gives 4 bytes and 2 units.
    return {text.substr(at, length), length, length == 4 ? 2 : 1};
}

} // namespace

Platform::UI::RichTextLabel& TextController::Label() const {
    Platform::UI::RichTextLabel* label = thistext.get();
    if (!label)
        throw Platform::InvalidOperationException("'" + name() + "' has no rich-text label to type on");
    return *label;
}

void TextController::Awake() {
    thistext = gameObject().GetComponent<Platform::UI::RichTextLabel>();
    Platform::UI::RichTextLabel& label = Label();
    textstr = label.text();
    label.setColor(kHidden);
}

void TextController::OnEnable() {
    // The panel is opened only if the menu's own object is active; the poem is typed either way.
    if (MenuManager* menu = AuthorID.get(); menu && menu->gameObject().activeSelf())
        menu->OpenBottom(text_number);
    Stihi(text_number);
}

void TextController::Stihi(int i) {
    Platform::UI::RichTextLabel& label = Label();
    // Testing i >= 1 first keeps a negative number from turning into a huge size_t in the cast.
    // Number 1 reads poems[0].
    if (i >= 1 && static_cast<std::size_t>(i) <= poems.size())
        label.setText(poems[i - 1]);
    else
        engine().log().Info("No stihi-texts found", this);
    // Must be read before the label is blanked, since this is also how the present text is kept
    // when the number has no poem.
    textstr = label.text();
    label.setText("");
    label.setColor(kHidden);
    Platform::Tweening::FadeTo(label, 1, Fade_seconds)->Play();
    Platform::StartTask(*this, TypewriterTask());
}

ResumableTask TextController::TypewriterTask() {
    const std::string text = textstr; // as it is when the task starts
    std::size_t at = 0;
    while (at < text.size()) {
        const Character character = CharacterAt(text, at);
        // Looked up again for each character because the label may have gone during the wait; the
        // task then simply ends.
        Platform::UI::RichTextLabel* label = thistext.get();
        if (!label) co_return;
        label->setText(label->text() + character.text);
        // With seconds at 0.1, a character of two units is followed by 0.2 seconds of waiting.
        for (int unit = 0; unit < character.utf16Units; ++unit) co_yield Platform::WaitForSeconds{seconds};
        at += character.bytes;
    }
}

Platform::ComponentType TextController::Describe() {
    return Platform::ComponentTable<TextController>("TextController",
                                                    "types a poem and opens its picture's panel")
        .Add("AuthorID", &TextController::AuthorID)
        .Add("seconds", &TextController::seconds, Platform::FieldRange::AtLeast(0))
        .Add("Fade_seconds", &TextController::Fade_seconds, Platform::FieldRange::AtLeast(0))
        .Add("text_number", &TextController::text_number)
        .AddAsset("poems", &TextController::poems, "the poems: poems.yaml")
        .Operation<int>("Stihi", "N", &TextController::Stihi);
}

} // namespace Zelvane::Calendar
