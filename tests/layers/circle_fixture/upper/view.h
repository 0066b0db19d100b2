#pragma once
#include "lower/store.h"
