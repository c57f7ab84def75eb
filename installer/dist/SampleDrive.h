#pragma once
// The drive of the distribution's sample capture, 30 seconds at 25 samples a second: idle at the
// line, a full-throttle run from a standstill through four gears past the quarter mile, a lift
// down to 70 MPH and a cruise. The car is simulated, not drawn: engine torque through the
// gearbox of the dyno view's default car type (with its default tyre) accelerates the car's
// weight against drag, so RPM, speed and the speed-sensor pulse counter (the distance
// travelled) agree the way they do on a real car, and every analysis of the sample reads
// sensibly. Every value is computed, so the samples are the same on every build.
#include "capture/DataPoint.h"

#include <vector>

std::vector<CDataPoint> SampleDrive();
