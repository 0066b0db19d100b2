#pragma once
#include "lower/ids.h"
