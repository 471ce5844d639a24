#pragma once
// The program's messages for a step that ran out of memory. The step has
// changed nothing; the program goes on.

// "Error 13: Not enough memory for a matrix of this size.", title "Marvisk":
// a step on the matrix (an edit, a resize, Clear All).
void showMatrixOutOfMemory();

// "Error 13: Not enough memory.", title "Marvisk": any other step (a page of
// the results window, and whatever a handler did not catch itself).
void showOutOfMemory();
