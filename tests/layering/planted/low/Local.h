#pragma once
#include "Base.h"
#include <QString>
