#pragma once
// The root of the runtime's class tree: event handlers receive their sender as a TObject.

#include <cstdint>

using NativeInt = intptr_t;

class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
};
