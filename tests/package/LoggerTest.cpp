/*
 * Checks that a logger puts its styled title in front of each message, translates the log type to
 * an engine level and writes to whichever engine log is bound at that moment. Each test first
 * builds an engine with a captured log, since that binding has to exist before anything is logged,
 * and then reads the captured entries.
 */
#include "package/Logger.h"

#include <gtest/gtest.h>

#include "PackageTestSupport.h"

using namespace Zelvane;
using Package::Logger;
using Package::LogType;
using Platform::LogLevel;

TEST(Logger, WritesTheTitleMarkupDirectlyFollowedByEachMessage) {
    Testing::EngineWithLog world;
    // An alpha of 0.5 gives 127.5 of 255, which is written as 128, hex 80, at the end of the
    // expected colour.
    Logger logger("T", Platform::Color{1, 0, 0, 0.5f}, Text::FontStyle::Bold);
    logger.Log("M", LogType::Warning);
    logger.Log("N", LogType::Warning);

    ASSERT_EQ(world.log.entries.size(), 2u);
    EXPECT_EQ(world.log.entries[0].message, "<b><color=#FF000080>T</color></b>M");
    // The second entry carries the title once and nothing of "M": text from one call does not
    // build up into the next.
    EXPECT_EQ(world.log.entries[1].message, "<b><color=#FF000080>T</color></b>N");
    EXPECT_EQ(logger.Title, "T");
    EXPECT_EQ(logger.TitleStyle, Text::FontStyle::Bold);
}

TEST(Logger, MessagesAreNotStyledLikeTheTitle) {
    Testing::EngineWithLog world;
    Logger logger("Ttl", Platform::Color{0, 1, 0, 1}, Text::FontStyle::Italic);
    // Markup inside the message passes through unescaped, and the closing title tags come before
    // it.
    logger.Log("<b>as given</b>", LogType::Log);
    ASSERT_EQ(world.log.entries.size(), 1u);
    EXPECT_EQ(world.log.entries[0].message, "<i><color=#00FF00FF>Ttl</color></i><b>as given</b>");
}

TEST(Logger, MapsEachLogTypeToAnEngineLogLevel) {
    const std::pair<LogType, LogLevel> cases[] = {{LogType::Error, LogLevel::Error},
                                                  {LogType::Assert, LogLevel::Error},
                                                  {LogType::Warning, LogLevel::Warning},
                                                  {LogType::Log, LogLevel::Info},
                                                  {LogType::Exception, LogLevel::Exception}};
    Testing::EngineWithLog world;
    Logger logger("L", Platform::Color{}, Text::FontStyle::Normal);
    for (const auto& [type, level] : cases) logger.Log("m", type);
    // Stops the test on a wrong count, because the loop below indexes the entries by case number.
    ASSERT_EQ(world.log.entries.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(world.log.entries[i].level, cases[i].second) << "case " << i;
        EXPECT_EQ(world.log.entries[i].message, "<color=#FFFFFFFF>L</color>m");
    }
}

TEST(LogOutput, WritesToTheInnermostBoundEngineLog) {
    Testing::EngineWithLog outer;
    // Created while only the outer log is bound. That it still writes to the inner one shows the
    // target is looked up on each call and not stored at construction.
    Logger logger("L", Platform::Color{}, Text::FontStyle::Normal);
    {
        Testing::EngineWithLog inner;
        logger.Log("inner", LogType::Log);
        EXPECT_EQ(inner.log.entries.size(), 1u);
    }
    logger.Log("outer", LogType::Log);
    // Exactly one entry also proves that "inner" did not reach this log as well.
    ASSERT_EQ(outer.log.entries.size(), 1u);
    EXPECT_EQ(outer.log.entries[0].message, "<color=#FFFFFFFF>L</color>outer");
}
