#include "core/CarCameraValue.h"
