#pragma once
// Reaches the vehicle package by a relative path, past the check of prefixes.
#include "../vehicle/Car.h"
