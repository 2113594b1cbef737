#pragma once

// Gives the memory the process no longer uses back to the system when a
// good deal more is free than the last time (a large screen closed),
// ignoring any failure, then lets pending events run; called when large
// screens close, after each item and after each sale.
void LiberaMemoria();
