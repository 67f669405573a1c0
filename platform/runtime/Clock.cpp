#include "platform/runtime/Clock.h"

#include <atomic>
#include <limits>

namespace {
constexpr qint64 kSystem = std::numeric_limits<qint64>::min();
// Milliseconds since the epoch of the fixed moment; readers may be on any thread.
std::atomic<qint64> gFixed {kSystem};
}  // namespace

namespace Clock {

QDateTime Now()
{
    const qint64 fixed = gFixed.load(std::memory_order_acquire);
    return fixed == kSystem ? QDateTime::currentDateTime() : QDateTime::fromMSecsSinceEpoch(fixed);
}

QDate Today()
{
    return Now().date();
}

void Set(const QDateTime& moment)
{
    gFixed.store(moment.toMSecsSinceEpoch(), std::memory_order_release);
}

void Reset()
{
    gFixed.store(kSystem, std::memory_order_release);
}

bool IsSet()
{
    return gFixed.load(std::memory_order_acquire) != kSystem;
}

}  // namespace Clock
