#pragma once
#include "low/Local.h"
#include "side/Side.h"
