// The statement marker scanner on any text: every marker it finds is a ":NAME" of the text with a
// non-empty name of letters, digits and underscores, and the parameter list follows the markers.

#include "FuzzTarget.h"

#include "platform/data/TParam.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = FuzzText(data, size);
    const QStringList markers = ParseMarkers(text);
    VNM_FUZZ_CHECK(markers.size() <= text.size() / 2);
    for (const QString& name : markers) {
        VNM_FUZZ_CHECK(!name.isEmpty());
        for (const QChar c : name) VNM_FUZZ_CHECK(c.isLetterOrNumber() || c == u'_');
        VNM_FUZZ_CHECK(text.contains(u':' + name));
    }
    TParams params;
    params.ParseSQL(text);
    for (const TParam& p : params) VNM_FUZZ_CHECK(markers.contains(p.Name, Qt::CaseInsensitive));
    return 0;
}
