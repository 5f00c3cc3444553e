/*
 * Checks the filter for typed text: a pattern decides which characters pass, and a limit decides
 * how many still fit beside the text that is kept. A table of cases runs through admit(), and one
 * test asks allows() about single characters.
 */
#include "stage/platform/TextEntryRules.h"

#include <gtest/gtest.h>

using stage::TextEntryRules;

namespace {

struct AdmitCase {
    // No pattern lets everything through, while an empty one lets nothing through.
    std::optional<QString> restrict;
    // 0 stands for no limit.
    int maxChars;
    // This uses up part of the limit: 5 with 3 kept leaves room for 2, so "hello" gives "he". More
    // kept than allowed leaves no room.
    qsizetype keptLength;
    QString typed;
    QString admitted;
};

class TextEntryRulesAdmit : public ::testing::TestWithParam<AdmitCase> { };

TEST_P(TextEntryRulesAdmit, KeepsWhatThePatternAndTheLimitAllow)
{
    const AdmitCase& c = GetParam();
    EXPECT_EQ(TextEntryRules(c.restrict, c.maxChars).admit(c.typed, c.keptLength), c.admitted);
}

// The pattern applies before the limit: with 4 allowed and 1 kept, "1a2b3c4" gives "123", whereas
// cutting to three characters first would give "12". In the last case the emoji needs two UTF-16
// units with one left, so it is dropped whole and not split.
INSTANTIATE_TEST_SUITE_P(Cases, TextEntryRulesAdmit,
    ::testing::Values(
        AdmitCase { std::nullopt, 0, 0, "Any thing, 1!", "Any thing, 1!" },
        AdmitCase { QString(), 0, 0, "nothing", "" },
        AdmitCase { "A-Z 0-9", 0, 0, "Abc 12 XY", "A 12 XY" },
        AdmitCase { "^0-9", 0, 0, "a1b2 c3", "ab c" },
        AdmitCase { "A-Z^Q", 0, 0, "QUICK", "UICK" },
        AdmitCase { "a-z^aeiou", 0, 0, "education", "dctn" },
        AdmitCase { "0-9\\-", 0, 0, "555-12a", "555-12" },
        AdmitCase { "\\^", 0, 0, "a^b", "^" },
        AdmitCase { "\\\\", 0, 0, "a\\b", "\\" },
        AdmitCase { "z-a", 0, 0, "mM", "m" },
        AdmitCase { "ab-", 0, 0, "a-b-c", "a-b-" },
        AdmitCase { std::nullopt, 5, 3, "hello", "he" },
        AdmitCase { std::nullopt, 5, 5, "x", "" },
        AdmitCase { std::nullopt, 5, 9, "x", "" },
        AdmitCase { "0-9", 4, 1, "1a2b3c4", "123" },
        AdmitCase { std::nullopt, 2, 0, QString::fromUtf8("a\xF0\x9F\x98\x80"), "a" }));

TEST(TextEntryRules, AllowsFollowsTheLastMatchingEntry)
{
    // The leading ^ starts with everything allowed and takes out a-z; the second ^ switches back
    // to allowing, so m is admitted again.
    const TextEntryRules rules(QStringLiteral("^a-z^m"), 0);
    EXPECT_TRUE(rules.allows(QLatin1Char('A')));
    EXPECT_FALSE(rules.allows(QLatin1Char('b')));
    EXPECT_TRUE(rules.allows(QLatin1Char('m')));
}

} // namespace
