#include "viewer/rules/companion_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// What must hold for any bytes: a cut text ends with the notice, and the text is never longer
// than its bytes as Latin-1 would make it, plus the notice.
void check(const QByteArray& bytes, bool cut)
{
    const QString text = decode_companion_text(bytes, cut);
    const qsizetype notice = cut ? TEXT_CUT_NOTICE.size() : 0;
    if (text.size() > bytes.size() + notice)
        std::abort();
    if (cut && !text.endsWith(TEXT_CUT_NOTICE))
        std::abort();
    if (text.contains(u'\r'))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    check(bytes, false);
    check(bytes, true);
    return 0;
}
