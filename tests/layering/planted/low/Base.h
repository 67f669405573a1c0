#pragma once
// The ground reaches up.
#include "high/Top.h"
