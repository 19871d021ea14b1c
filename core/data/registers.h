#pragma once

// Open and close of the three registers around a rebuild. RegistersOpen tells CloseRegisters whether
// there is anything to close. Per thread, like the registers themselves.
extern thread_local bool RegistersOpen;

// Opens Firmalar, Prg and Yil of this thread, in that order, and sets RegistersOpen. An open that fails has
// already ended the program after its message, so the answer is always 0.
int OpenRegisters();

// Closes Firmalar, Prg and Yil, in that order, when RegistersOpen is set, and clears it. Answers 0.
int CloseRegisters();
