#pragma once

// Gives the memory the process no longer uses back to the system, ignoring
// any failure, then lets pending events run; called when large screens close.
void LiberaMemoria();
