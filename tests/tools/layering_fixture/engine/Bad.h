#pragma once
#include "vehicle/Car.h"
