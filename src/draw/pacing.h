// The frame schedule's side of opening a display: how Flip paces presents.
#pragma once

namespace layer {

// Start a new schedule (a display has opened): no Flips yet, presents paced
// to one every `period` seconds when `paced`, waiting at least `waitPeriod`
// between presents (a little less than the period where the display's
// retrace already paces them).
void StartSchedule(bool paced, double period, double waitPeriod);

}  // namespace layer

namespace layer {

// The platform hooks changed: a new skip hook applies from the frame now
// being drawn.
void HooksChanged();

}  // namespace layer
