#pragma once
#include "low/Base.h"
#include "middle/Middle.h"
