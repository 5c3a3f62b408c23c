#pragma once
// A log writer whose entries start with a styled, coloured title. The title's
// markup is built once; entries reuse one working buffer (main thread only).

#include <string>

#include "package/LogType.h"
#include "package/Text/FontStyle.h"
#include "package/Text/RichTextFactory.h"
#include "platform/core/Math.h"

namespace Zelvane::Package {

class Logger {
public:
    Logger(std::string title, Platform::Color titleColor, Text::FontStyle titleStyle);

    // Writes the title markup directly followed by `message` as one entry of `logType`.
    void Log(const std::string& message, LogType logType);

private:
    // Declared first: the title markup below is built with it.
    Text::RichTextFactory _richTextFactory;

public:
    const std::string Title;
    const Platform::Color TitleColor;
    const Text::FontStyle TitleStyle;

private:
    const std::string TitleBacked;
};

} // namespace Zelvane::Package
