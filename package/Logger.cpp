/*
 * Builds the styled title once at construction, then writes each entry as that stored markup
 * followed directly by the message, at the engine level mapped from the package's log type. The
 * destination is looked up at each call, so one logger follows whichever log is bound on the
 * thread at that moment.
 */
#include "package/Logger.h"

#include "package/LogOutput.h"

namespace Zelvane::Package {

namespace {

Platform::LogLevel LevelOf(LogType logType) {
    switch (logType) {
    case LogType::Error:
    case LogType::Assert:
        return Platform::LogLevel::Error; // the engine log has no assert level
    case LogType::Warning:
        return Platform::LogLevel::Warning;
    case LogType::Log:
        return Platform::LogLevel::Info;
    case LogType::Exception:
        return Platform::LogLevel::Exception;
    }
    // Reached only by a value outside the enumerators, such as a cast integer; it is logged as
    // information.
    return Platform::LogLevel::Info;
}

std::string BuildTitle(Text::RichTextFactory& factory, const std::string& title, Platform::Color color,
                       Text::FontStyle style) {
    // Style and colour stay set on the factory; entries are appended without tags.
    factory.Style(style).Color(color).Text(title);
    return factory.ToString(true);
}

} // namespace

Logger::Logger(std::string title, Platform::Color titleColor, Text::FontStyle titleStyle)
    : _richTextFactory(2048), Title(std::move(title)), TitleColor(titleColor), TitleStyle(titleStyle),
      TitleBacked(BuildTitle(_richTextFactory, Title, TitleColor, TitleStyle)) {}

void Logger::Log(const std::string& message, LogType logType) {
    const std::string text = _richTextFactory.UnstyledText(TitleBacked).UnstyledText(message).ToString(true);
    Platform::LogEntry entry;
    entry.level = LevelOf(logType);
    entry.message = text;
    LogOutput::Current().Write(entry);
}

} // namespace Zelvane::Package
