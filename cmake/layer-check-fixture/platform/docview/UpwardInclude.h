#pragma once
// A file of the bottom layer that includes the program above it: the layer check must refuse it.
#include "desktop/app/MainFrame.h"
