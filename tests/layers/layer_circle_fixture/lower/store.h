#pragma once
#include "upper/pages/page.h"
