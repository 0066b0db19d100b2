#pragma once
#include "upper/view.h"
