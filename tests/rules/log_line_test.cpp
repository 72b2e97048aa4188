/*
 * Checks that as_one_log_line keeps a message on one line and shows characters that would break,
 * hide or reorder its text as escapes, leaving other text as it is.
 */
#include "app/rules/log_line.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// The first member only names the case when it fails.
struct LineCase {
    const char* what;
    QString msg;
    QString line;
};

TEST(AsOneLogLine, WritesEveryControlAndSpoofingCharacterAsAVisibleEscapeAndKeepsTheRest)
{
    const LineCase cases[] = {
        {"line feed", QStringLiteral("[Open] y\n[Open] FORGED"), QStringLiteral("[Open] y\\n[Open] FORGED")},
        {"CR LF", QStringLiteral("[Image] a\r\nb"), QStringLiteral("[Image] a\\r\\nb")},
        {"tab", QStringLiteral("[Open] a\tb"), QStringLiteral("[Open] a\\tb")},
        {"NUL, escape, DEL", QString::fromUtf16(u"[Open] \u0000\u001b[2J\u007f", 13),
         QStringLiteral("[Open] \\x00\\x1b[2J\\x7f")},
        {"vertical tab and form feed", QStringLiteral("a\vb\fc"), QStringLiteral("a\\x0bb\\x0cc")},
        {"C1: NEL and CSI", QString::fromUtf16(u"a\u0085b\u009bc"), QStringLiteral("a\\x85b\\x9bc")},
        {"Unicode line and paragraph separators", QString::fromUtf16(u"a\u2028b\u2029c"),
         QStringLiteral("a\\u2028b\\u2029c")},
        {"bidirectional marks, embeddings, overrides and isolates",
         QString::fromUtf16(u"a\u061cb\u200ec\u200fd\u202ae\u202bf\u202cg\u202dh\u202ei\u2066j\u2067k\u2068l\u2069m"),
         QStringLiteral("a\\u061cb\\u200ec\\u200fd\\u202ae\\u202bf\\u202cg\\u202dh\\u202ei\\u2066j\\u2067k\\u2068l"
                        "\\u2069m")},
        {"zero-width characters and the byte-order mark", QString::fromUtf16(u"a\u200bb\u200cc\u200dd\ufeffe"),
         QStringLiteral("a\\u200bb\\u200cc\\u200dd\\ufeffe")},
        {"a spoofed extension", QString::fromUtf16(u"[Image] Error loading /c/Orvel 1/cute\u202egnp.exe"),
         QStringLiteral("[Image] Error loading /c/Orvel 1/cute\\u202egnp.exe")},
        {"ordinary Unicode, their neighbours included",
         QString::fromUtf16(u"[Open] Opened Orvel 1 — café 𝟎 שלום ⏎ \u00a0\u061b\u061d\u200a\u2010\u202f\u2065\u206a\ufefe"),
         QString::fromUtf16(u"[Open] Opened Orvel 1 — café 𝟎 שלום ⏎ \u00a0\u061b\u061d\u200a\u2010\u202f\u2065\u206a\ufefe")},
        {"a backslash already there", QStringLiteral("a\\nb"), QStringLiteral("a\\nb")},
        {"empty", QString(), QString()},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(as_one_log_line(c.msg), c.line) << c.what;
}

}  // namespace
