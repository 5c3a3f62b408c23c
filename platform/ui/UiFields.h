#pragma once
// How the widgets' own value types are written in authored files: the fill
// methods, the text alignments and the calls an event hook list runs.

#include "platform/core/FieldTable.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/HookList.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextAlignment.h"

namespace Zelvane::Platform {

template <> struct ChoiceNames<UI::FillMethod> {
    static const std::vector<std::pair<std::string_view, UI::FillMethod>>& All() {
        static const std::vector<std::pair<std::string_view, UI::FillMethod>> names = {
            {"Horizontal", UI::FillMethod::Horizontal},
            {"Vertical", UI::FillMethod::Vertical},
            {"Radial360", UI::FillMethod::Radial360}};
        return names;
    }
};

template <> struct ChoiceNames<UI::HorizontalAlignment> {
    static const std::vector<std::pair<std::string_view, UI::HorizontalAlignment>>& All() {
        static const std::vector<std::pair<std::string_view, UI::HorizontalAlignment>> names = {
            {"Left", UI::HorizontalAlignment::Left},
            {"Center", UI::HorizontalAlignment::Center},
            {"Right", UI::HorizontalAlignment::Right}};
        return names;
    }
};

template <> struct ChoiceNames<UI::VerticalAlignment> {
    static const std::vector<std::pair<std::string_view, UI::VerticalAlignment>>& All() {
        static const std::vector<std::pair<std::string_view, UI::VerticalAlignment>> names = {
            {"Top", UI::VerticalAlignment::Top},
            {"Middle", UI::VerticalAlignment::Middle},
            {"Bottom", UI::VerticalAlignment::Bottom}};
        return names;
    }
};

// An authored hook list: the calls given are added to the author's wiring.
template <> struct FieldTraits<UI::HookList<>> {
    static std::string Type(const TypeNamer&) {
        return "calls: a list of {object: NAME, call: TYPE.OPERATION, args: [...]}";
    }
    static void Read(UI::HookList<>& hooks, FieldReader& reader) {
        for (auto& call : reader.Calls()) hooks.AddAuthoredCallback(std::move(call));
    }
    static std::string Show(const UI::HookList<>& hooks) {
        const std::size_t calls = hooks.AuthoredCount();
        return calls == 0 ? "none" : std::to_string(calls) + (calls == 1 ? " call" : " calls");
    }
};

// The fields every drawn widget of type T has.
template <class Table> Table& GraphicFields(Table& table) {
    return table.Add("color", &UI::Graphic::color, &UI::Graphic::setColor)
        .Add("raycastTarget", &UI::Graphic::raycastTarget);
}

// An image's fields, for Image and the widgets made from it.
template <class Table> Table& ImageFields(Table& table) {
    return GraphicFields(table)
        .Add("sprite", &UI::Image::sprite)
        .Add("fillMethod", &UI::Image::fillMethod)
        .Add("fillAmount", &UI::Image::fillAmount, &UI::Image::setFillAmount, FieldRange::Between(0, 1));
}

// The alignment fields of a label of type T.
template <class Table> Table& AlignmentFields(Table& table) {
    using T = typename Table::Target;
    const UI::TextAlignment unset;
    return table
        .template Apply<UI::HorizontalAlignment>(
            "horizontalAlignment", FieldTraits<UI::HorizontalAlignment>::Show(unset.horizontal),
            [](T& label, UI::HorizontalAlignment value) { label.alignment.horizontal = value; })
        .template Apply<UI::VerticalAlignment>(
            "verticalAlignment", FieldTraits<UI::VerticalAlignment>::Show(unset.vertical),
            [](T& label, UI::VerticalAlignment value) { label.alignment.vertical = value; });
}

} // namespace Zelvane::Platform
