#include "platform/components/TSuiteLogon.h"

namespace {
// Constant-initialised, so an answer set while other files start up is never lost.
TSuiteLogon::Source gSource = nullptr;
}  // namespace

void TSuiteLogon::SetSource(Source source)
{
    gSource = source;
}

TSuiteLogon TSuiteLogon::Current()
{
    return gSource ? gSource() : TSuiteLogon();
}
