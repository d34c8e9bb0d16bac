#include "DXClass/dx_timer.h"
