#pragma once
// The VCL's plain event: a handler that receives the control that raised it. Controls run their
// handlers through Application->Dispatch, so an exception never reaches Qt's event loop.

#include "platform/ui/TObject.h"

#include <functional>

using TNotifyEvent = std::function<void(TObject* Sender)>;
